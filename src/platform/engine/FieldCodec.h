/*
 * Picks, at compile time, the code that reads, copies and writes a field by its type; lists and
 * records call the codecs of their parts, so they nest. Read returns false for JSON of the wrong
 * kind. References take two passes: Read notes an id and the field's address in ctx.pendingRefs,
 * and the pointer is set when the references are resolved. Until then the object being read must
 * stay at its address.
 */
#pragma once
// How each kind of field is read from scene data, copied and written back. Supported: bool,
// integers, floats, strings, enums (as integers), glm vectors, rotations (Euler degrees or a
// quaternion [x, y, z, w]), references to objects and components (object ids), lists of any of
// these, and records (plain structs with a static Describe, e.g. a mission row).

#include <string>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/engine/LoadContext.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeInfo.h"

namespace engine {

class Object;
class Component;

template <class T>
class TypeBuilder;

namespace detail {
// Member access through a deduced type, so this header needs Object only where it is used.
template <class T, class O>
T* ComponentOn(O* o) {
  // The template keyword is needed because O is a template parameter here. A null object gives a
  // null component.
  return o ? o->template GetComponent<T>() : nullptr;
}
template <class O>
std::string NameOf(const O& o) {
  return o.Name();
}
template <class C>
std::string ObjectNameOf(const C& c) {
  return c.GetObject().Name();
}
} // namespace detail

// A static Describe marks a record, which is stored by value inside its owner. Components are shut
// out even when they have one, since fields refer to them through Ref.
template <class T>
concept RecordType = requires(TypeBuilder<T>& b) { T::Describe(b); } && !std::is_base_of_v<Component, T>;

// Field table of a record type, built once.
template <class T>
const TypeInfo& RecordInfo();

// Enable exists for the enable_if specialisations below, which each cover a family of types such
// as the integers. A type that no specialisation matches fails to compile, as this template has no
// body.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static bool Read(bool& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_boolean()) v = j.get<bool>();
    else if (j.is_number_integer()) v = j.get<long long>() != 0;
    else return false;
    return true;
  }
  static void Copy(bool& d, const bool& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static bool Read(T& v, const nlohmann::json& j, LoadContext&) {
    if (j.is_number_integer()) v = static_cast<T>(j.get<long long>());
    else if (j.is_number_float()) v = static_cast<T>(j.get<double>());
    else if (j.is_boolean()) v = j.get<bool>() ? 1 : 0;
    else return false;
    return true;
  }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static bool Read(T& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) return false;
    v = static_cast<T>(j.get<double>());
    return true;
  }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static bool Read(T& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number_integer()) return false;
    v = static_cast<T>(j.get<long long>());
    return true;
  }
  static void Copy(T& d, const T& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const T& v) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<std::string> {
  static bool Read(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) return false;
    v = j.get<std::string>();
    return true;
  }
  static void Copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const std::string& v) { return v; }
};

template <int N>
struct VectorCodec {
  template <class V>
  static bool Read(V& v, const nlohmann::json& j, LoadContext&) {
    // The length must match exactly: [1, 2] is refused for a vec3 rather than filled up with a
    // zero.
    if (!j.is_array() || j.size() != N) return false;
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) return false;
      v[i] = j[i].get<float>();
    }
    return true;
  }
  template <class V>
  static void Copy(V& d, const V& s, CopyContext&) { d = s; }
  template <class V>
  static nlohmann::json Write(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <> struct FieldCodec<glm::vec2> : VectorCodec<2> {};
template <> struct FieldCodec<glm::vec3> : VectorCodec<3> {};
template <> struct FieldCodec<glm::vec4> : VectorCodec<4> {};

template <>
struct FieldCodec<glm::quat> {
  static bool Read(glm::quat& q, const nlohmann::json& j, LoadContext& ctx) {
    glm::vec3 euler;
    if (j.is_array() && j.size() == 3 && VectorCodec<3>::Read(euler, j, ctx)) {
      q = Transform::FromEuler(euler);
      return true;
    }
    glm::vec4 v;
    if (j.is_array() && j.size() == 4 && VectorCodec<4>::Read(v, j, ctx)) {
      // The glm constructor takes w first, while the data has it last. Normalizing makes a pure
      // rotation of numbers that are not of unit length: [0, 0, 0, 2] becomes the identity.
      q = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
      return true;
    }
    return false;
  }
  static void Copy(glm::quat& d, const glm::quat& s, CopyContext&) { d = s; }
  static nlohmann::json Write(const glm::quat& q) { return VectorCodec<3>::Write(Transform::ToEuler(q)); }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(Ref<T>& ref, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      ref.Reset();
      return true;
    }
    if (!j.is_number_integer()) return false;
    // The object with this id may not have been built yet, so only the address is noted. The
    // lambda also holds ctx by reference, so ctx must outlive the pending callbacks.
    Ref<T>* target = &ref;
    const long long id = j.get<long long>();
    const std::string source = ctx.source;
    ctx.pendingRefs.emplace_back(id, [target, id, &ctx](Object* o) {
      if constexpr (std::is_same_v<T, Object>) {
        *target = o;
      } else {
        // An id names an object, so the component is looked up on it. An unknown id arrives here
        // as null, and ResolveReferences has already warned about it.
        T* c = detail::ComponentOn<T>(o);
        if (o && !c) ctx.Warn("object " + std::to_string(id) + " has no component for a reference");
        *target = c;
      }
    });
    return true;
  }
  // A reference into the copied hierarchy moves to the copy; one that leads outside keeps the
  // original. Components are mapped as Component*, the type Map works with, and the cast back
  // relies on a copy having the type of its original.
  static void Copy(Ref<T>& d, const Ref<T>& s, CopyContext& ctx) {
    if constexpr (std::is_same_v<T, Object>)
      d = ctx.Map(s.Get());
    else
      d = static_cast<T*>(ctx.Map(static_cast<Component*>(s.Get())));
  }
  static nlohmann::json Write(const Ref<T>& r) {
    if (!r) return nullptr;
    if constexpr (std::is_same_v<T, Object>)
      return detail::NameOf(*r);
    else
      return detail::ObjectNameOf(*r);
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  // Elements keep their places: [4, "x", 6] read into a list of int gives 4, 0, 6 with one
  // warning, and the list as a whole still counts as read.
  static bool Read(std::vector<T>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) return false;
    // Sized first, so element addresses stay put for references noted while reading.
    v.assign(j.size(), T{});
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Read(v[i], j[i], ctx)) {
        ctx.Warn("element " + std::to_string(i) + " is unusable; default kept");
        ok = false;
      }
    }
    (void)ok;
    return true;
  }
  static void Copy(std::vector<T>& d, const std::vector<T>& s, CopyContext& ctx) {
    d.assign(s.size(), T{});
    // Goes element by element rather than by one assignment, so references inside the elements are
    // mapped too.
    for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::Copy(d[i], s[i], ctx);
  }
  static nlohmann::json Write(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const T& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

// Reads each field of a described object (component or record) from a JSON object. Unknown
// fields log a warning and the field keeps its default.
bool ReadFields(const TypeInfo& type, void* owner, const nlohmann::json& j, LoadContext& ctx,
                std::initializer_list<const char*> reserved = {});
void CopyFields(const TypeInfo& type, void* dst, const void* src, CopyContext& ctx);
nlohmann::json WriteFields(const TypeInfo& type, const void* owner);

template <RecordType T>
struct FieldCodec<T> {
  static bool Read(T& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) return false;
    return ReadFields(RecordInfo<T>(), &v, j, ctx);
  }
  // The order matters: the assignment leaves references pointing at the originals, and CopyFields
  // then maps those in the field table. The other way round, the assignment would put the
  // originals back.
  static void Copy(T& d, const T& s, CopyContext& ctx) {
    if constexpr (std::is_copy_assignable_v<T>) d = s; // members outside the table too
    CopyFields(RecordInfo<T>(), &d, &s, ctx);         // then re-point references
  }
  static nlohmann::json Write(const T& v) { return WriteFields(RecordInfo<T>(), &v); }
};

} // namespace engine
