/*
 * Owns a scene's objects in numbered slots. Add appends an object and records its slot, Take moves
 * it out and leaves a null behind, and Compact later closes the gaps and renumbers the rest. Until
 * Compact runs, the listing and counting methods have to skip the nulls.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Object.h"

namespace engine {

Scene::~Scene() = default;

std::vector<Object*> Scene::Roots() const {
  std::vector<Object*> out;
  for (const auto& o : objects_)
    if (o && !o->GetTransform().Parent()) out.push_back(o.get());
  return out;
}

std::vector<Object*> Scene::Objects() const {
  std::vector<Object*> out;
  out.reserve(objects_.size());
  for (const auto& o : objects_)
    if (o) out.push_back(o.get());
  return out;
}

std::size_t Scene::ObjectCount() const {
  return static_cast<std::size_t>(std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return o != nullptr; }));
}

// A template's descendants sit in templates_ as well, so the parent check keeps a nested object of
// the same name from being returned.
Object* Scene::Template(const std::string& name) const {
  for (const auto& t : templates_)
    if (t->Name() == name && !t->GetTransform().Parent()) return t.get();
  return nullptr;
}

void Scene::Add(std::unique_ptr<Object> object) {
  object->scene_ = this;
  object->sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
}

std::unique_ptr<Object> Scene::Take(Object* object) {
  if (object->sceneIndex_ < objects_.size() && objects_[object->sceneIndex_].get() == object) {
    // Nulling the slot instead of erasing it keeps the sceneIndex_ of every later object valid
    // until Compact.
    hasHoles_ = true;
    return std::move(objects_[object->sceneIndex_]);
  }
  for (auto& o : objects_)
    if (o.get() == object) {
      hasHoles_ = true;
      return std::move(o);
    }
  return nullptr;
}

void Scene::Compact() {
  if (!hasHoles_) return; // nothing left this scene since the last compaction
  hasHoles_ = false;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
}

} // namespace engine
