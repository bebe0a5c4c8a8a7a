#pragma once
// State shared while scene data is turned into objects, and while a hierarchy is copied.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Engine;
class Object;
class Scene;

// Scene loading runs in passes: create objects and set fields (references are only noted),
// resolve the noted references by object id, then start the lifecycle.
struct LoadContext {
  Engine* engine = nullptr;
  Scene* scene = nullptr;
  std::string source; // file or builder name, for warnings
  std::unordered_map<long long, Object*> objectsById;
  std::vector<std::pair<long long, std::function<void(Object*)>>> pendingRefs;

  void Warn(const std::string& what) const;
  // Runs every noted reference; an id that names no object leaves the reference empty.
  void ResolveReferences();
};

// Maps objects of a copied hierarchy to their copies. References to anything outside the copied
// hierarchy keep pointing at the original target.
struct CopyContext {
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;

  Object* Map(Object* original) const;
  Component* Map(Component* original) const;
};

} // namespace engine
