/*
 * Covers the parts of a scene object that reach beyond its own fields. Parent, path and
 * queued-destroy answers are worked out on each call by climbing the transforms, while activity
 * changes and new components are reported to the Engine.
 */
#include "platform/engine/Object.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine {

Object::Object(Engine& engine, Scene* scene, std::string name)
    : engine_(engine), scene_(scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() { *alive_ = false; }

Object* Object::Parent() const {
  return transform_.Parent() ? &transform_.Parent()->GetObject() : nullptr;
}

std::string Object::Path() const {
  std::string path = name_;
  // Prepends each ancestor: C under B under A grows from C to B/C to A/B/C.
  for (const Transform* t = transform_.Parent(); t; t = t->Parent()) path = t->GetObject().Name() + "/" + path;
  return path;
}

void Object::SetActive(bool active) {
  // Compares the object's own flag, so a choice made under a hidden parent is still recorded.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  engine_.ActiveChanged(*this);
}

bool Object::IsDestroyQueued() const {
  for (const Transform* t = &transform_; t; t = t->Parent())
    if (t->GetObject().destroyQueued_) return true;
  return false;
}

void Object::KeepAcrossScenes() {
  Object* root = &transform_.Root()->GetObject();
  if (root->isTemplate_) return;
  engine_.MoveToPersistent(*root);
}

Component* Object::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Error("component type " + type.name + " cannot be created");
    return nullptr;
  }
  return Attach(type.create(), type);
}

// Keeps the address of type, which must outlive the component. The links are set before
// ComponentAttached, so the engine receives a component that knows its object.
Component* Object::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->engine_ = &engine_;
  raw->type_ = &type;
  raw->hooks_ = type.hooks;
  components_.push_back(std::move(c));
  engine_.ComponentAttached(*raw);
  return raw;
}

int Object::IndexOf(const Component* c) const {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i].get() == c) return static_cast<int>(i);
  return -1;
}

void Object::HierarchyChanged(bool wasActiveInHierarchy) {
  (void)wasActiveInHierarchy;
  engine_.ActiveChanged(*this);
}

} // namespace engine
