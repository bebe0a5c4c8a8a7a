#pragma once
// The registry of component types: scene data names a type, the registry makes it and knows its
// field table. Every game folder registers its components in one function its library exports
// (e.g. RegisterAudioComponents), called by the app and by test fixtures.

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/engine/TypeInfo.h"

namespace engine {

// Which hooks class T overrides: &T::OnFrame names Component's own function unless T (or a base
// between) declares one, which changes the member pointer's type.
template <class T>
constexpr std::uint32_t HookMaskOf() {
  std::uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), decltype(&Component::OnFrame)>) m |= kHookFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), decltype(&Component::OnPhysicsStep)>) m |= kHookPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), decltype(&Component::OnLateFrame)>) m |= kHookLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnGui), decltype(&Component::OnGui)>) m |= kHookGui;
  if constexpr (!std::is_same_v<decltype(&T::OnIk), decltype(&Component::OnIk)>) m |= kHookIk;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEntered), decltype(&Component::OnTriggerEntered)> ||
                !std::is_same_v<decltype(&T::OnTriggerStayed), decltype(&Component::OnTriggerStayed)> ||
                !std::is_same_v<decltype(&T::OnTriggerLeft), decltype(&Component::OnTriggerLeft)>)
    m |= kHookTrigger;
  if constexpr (!std::is_same_v<decltype(&T::OnCollision), decltype(&Component::OnCollision)>) m |= kHookCollision;
  return m;
}

template <class T>
concept DescribedComponent = requires(TypeBuilder<T>& b) { T::Describe(b); };

class TypeRegistry {
public:
  static TypeRegistry& Instance();

  // Registers T under `name` (its class name). Registering a name twice keeps the first.
  template <class T>
  const TypeInfo& Register(const std::string& name) {
    if (auto it = types_.find(name); it != types_.end()) return *it->second;
    return Add(name, &InfoOf<T>());
  }

  const TypeInfo* Find(const std::string& name) const;
  const std::map<std::string, const TypeInfo*>& All() const { return types_; }

  // The one table of T, whether or not T has been registered under a name.
  template <class T>
  static TypeInfo& InfoOf() {
    static TypeInfo info = [] {
      TypeInfo i;
      i.name = DefaultName<T>();
      if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        i.create = [] { return std::unique_ptr<Component>(new T()); };
      i.hooks = HookMaskOf<T>();
      i.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
      if constexpr (DescribedComponent<T>) {
        TypeBuilder<T> b(i);
        T::Describe(b);
      }
      return i;
    }();
    return info;
  }

  // The readable name of a C++ type from its typeid name (log lines).
  static std::string Demangle(const char* mangled);

private:
  template <class T>
  static std::string DefaultName() {
    return Demangle(typeid(T).name()); // replaced by the registered name
  }
  const TypeInfo& Add(const std::string& name, TypeInfo* info);

  std::map<std::string, const TypeInfo*> types_;
};

} // namespace engine
