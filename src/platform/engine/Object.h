#pragma once
// A scene object: name, tag, active flag, transform (with parent and children) and components.
// Objects are made and destroyed through the Engine; a Ref<Object> reads empty once it is gone.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {

class Engine;
class Scene;

class Object {
public:
  Object(Engine& engine, Scene* scene, std::string name);
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  // "Parent/Child" path from the root, for logs and scripts.
  std::string Path() const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Object* Parent() const;
  Scene* GetScene() const { return scene_; }
  Engine& GetEngine() const { return engine_; }
  const AliveFlag& Alive() const { return alive_; }

  // Shown/hidden. Hiding sends disabled to every enabled component below and stops their timed
  // sequences; showing runs created (first time) and enabled.
  void SetActive(bool active);
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // True once this object or an ancestor is to be destroyed at the end of the frame.
  bool IsDestroyQueued() const;
  // Keeps this object's root (and so this object) across scene loads.
  void KeepAcrossScenes();
  bool IsTemplate() const { return isTemplate_; }

  template <class T>
  T* AddComponent();
  // Adds a component of a registered type by name (scene loader, scripts); null if unknown.
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  int IndexOf(const Component* c) const;

private:
  friend class Engine;
  friend class Transform;
  friend class SceneLoader;
  friend class SceneManager;
  friend class Scene;
  friend struct SceneReader;

  Component* Attach(std::unique_ptr<Component> c, const TypeInfo& type);
  // Called by Transform after re-parenting: active state may have changed.
  void HierarchyChanged(bool wasActiveInHierarchy);
  void RefreshActive();

  Engine& engine_;
  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  AliveFlag alive_ = std::make_shared<bool>(true);
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false; // becomes true when the engine starts the object's lifecycle
  bool lifecycleStarted_ = false;  // false while a scene is still being built
  bool destroyQueued_ = false;
  bool isTemplate_ = false;
  std::size_t sceneIndex_ = 0; // slot in the owning scene's object list
};

template <class T>
T* Object::AddComponent() {
  TypeInfo& info = TypeRegistry::InfoOf<T>();
  return static_cast<T*>(Attach(std::unique_ptr<Component>(new T()), info));
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& c : components_)
    if (c && !c->destroyQueued_)
      if (T* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c && !c->destroyQueued_)
      if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_.Children())
    if (T* t = child->GetObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_.Children())
    for (T* t : child->GetObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (T* c = t->GetObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* Component::AddComponent() {
  return object_->AddComponent<T>();
}

} // namespace engine
