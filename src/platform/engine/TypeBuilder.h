/*
 * Turns pointers to members into type-erased closures, so that code holding only a void* can read,
 * copy, write or call them by name. Field and Method append to the TypeInfo given to the
 * constructor and return the builder for chaining. The closures capture the member pointer, not
 * the builder or the table, so the finished TypeInfo can be moved or copied and the builder
 * dropped. RecordInfo runs this once per record type and keeps the result for the life of the
 * program.
 */
#pragma once
// Builds a type's field table. A component or record declares its table once:
//
//   static void Describe(engine::TypeBuilder<GameMusic>& t) {
//     t.Field("music", &GameMusic::music).Field("volume", &GameMusic::volume);
//     t.Method("PlayNow", &GameMusic::PlayNow);      // callable from scene-bound events
//   }
//
// Defaults are the member initialisers: the loader only overwrites fields the data names.

#include <string>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/TypeInfo.h"

namespace engine {

namespace detail {

// Converts by the parameter's decayed type, so a const std::string& parameter is matched as
// std::string. On a mismatch it returns false and leaves `out` as it was.
template <class P>
bool FromArgument(const Argument& a, P& out) {
  using D = std::decay_t<P>;
  // bool has to be tested before the integral branch, since it is an integral type too: here an
  // int 2 becomes true through the comparison with zero.
  if constexpr (std::is_same_v<D, bool>) {
    if (auto* b = std::get_if<bool>(&a)) { out = *b; return true; }
    if (auto* i = std::get_if<int>(&a)) { out = *i != 0; return true; }
  } else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) {
    if (auto* i = std::get_if<int>(&a)) { out = static_cast<D>(*i); return true; }
    // The cast drops the fraction, so 2.9 reaches an int parameter as 2.
    if (auto* f = std::get_if<float>(&a)) { out = static_cast<D>(*f); return true; }
    if (auto* b = std::get_if<bool>(&a)) { out = static_cast<D>(*b ? 1 : 0); return true; }
  } else if constexpr (std::is_floating_point_v<D>) {
    if (auto* f = std::get_if<float>(&a)) { out = static_cast<D>(*f); return true; }
    if (auto* i = std::get_if<int>(&a)) { out = static_cast<D>(*i); return true; }
  } else if constexpr (std::is_same_v<D, std::string>) {
    if (auto* s = std::get_if<std::string>(&a)) { out = *s; return true; }
  } else if constexpr (std::is_same_v<D, Object*>) {
    if (auto* o = std::get_if<Object*>(&a)) { out = *o; return true; }
  }
  return false;
}

} // namespace detail

template <class T>
class TypeBuilder {
  // Component data arrives as the Component* the engine holds (as void*), records as themselves;
  // going through Component* keeps this right whatever the order of T's base classes.
  static T* Self(void* p) {
    // The pointer must have been made from a Component*. One made straight from a T* could be off
    // by the offset of the Component base.
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<T*>(static_cast<Component*>(p));
    else
      return static_cast<T*>(p);
  }
  static const T* Self(const void* p) {
    if constexpr (std::is_base_of_v<Component, T>)
      return static_cast<const T*>(static_cast<const Component*>(p));
    else
      return static_cast<const T*>(p);
  }

public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M, class Owner>
  TypeBuilder& Field(const char* name, M Owner::*member) {
    // Owner may be a base of T, because &T::member has the base's type when the member is
    // inherited.
    static_assert(std::is_base_of_v<Owner, T>, "field must belong to the described type");
    FieldInfo f;
    f.name = name;
    f.read = [member](void* owner, const nlohmann::json& j, LoadContext& ctx) {
      return FieldCodec<M>::Read(Self(owner)->*member, j, ctx);
    };
    f.copy = [member](void* dst, const void* src, CopyContext& ctx) {
      FieldCodec<M>::Copy(Self(dst)->*member, Self(src)->*member, ctx);
    };
    f.write = [member](const void* owner) { return FieldCodec<M>::Write(Self(owner)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  template <class Owner>
  TypeBuilder& Method(const char* name, void (Owner::*fn)()) {
    info_.methods.push_back({name, 0, [fn](void* self, const Argument&) { (Self(self)->*fn)(); }});
    return *this;
  }

  template <class Owner, class P>
  TypeBuilder& Method(const char* name, void (Owner::*fn)(P)) {
    // The name is copied into the closure because the warning may be needed long after the
    // caller's `name` pointer is gone.
    info_.methods.push_back({name, 1, [fn, n = std::string(name)](void* self, const Argument& a) {
                               // Needs a parameter type that can be value-initialised; the method
                               // is not called unless the conversion fills this in.
                               std::decay_t<P> value{};
                               if (!detail::FromArgument(a, value)) {
                                 Log::Warning("event call " + n + " got an argument of the wrong kind");
                                 return;
                               }
                               (Self(self)->*fn)(value);
                             }});
    return *this;
  }

private:
  TypeInfo& info_;
};

template <class T>
const TypeInfo& RecordInfo() {
  // Built on the first call. T::Describe must not ask for RecordInfo of the same T, as re-entering
  // a static's initialiser is undefined.
  static const TypeInfo info = [] {
    TypeInfo i;
    TypeBuilder<T> b(i);
    T::Describe(b);
    return i;
  }();
  return info;
}

} // namespace engine
