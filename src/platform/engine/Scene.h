#pragma once
// A loaded scene: its objects (in creation order) and its templates (objects kept out of play,
// only ever copied). The engine also keeps one scene for objects that survive scene loads.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Object;

class Scene {
public:
  Scene(std::string name, int orderIndex) : name_(std::move(name)), orderIndex_(orderIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  // Position in the scene order, or -1 for a scene outside it.
  int OrderIndex() const { return orderIndex_; }
  std::vector<Object*> Roots() const;
  // Every live object in creation order (templates excluded).
  std::vector<Object*> Objects() const;
  // Template by name (templates are found only here, never by the engine's searches).
  Object* Template(const std::string& name) const;
  const std::vector<std::unique_ptr<Object>>& Templates() const { return templates_; }
  std::size_t ObjectCount() const;

private:
  friend class Engine;
  friend class SceneLoader;
  friend class SceneManager;
  friend struct SceneReader;

  void Add(std::unique_ptr<Object> object);
  std::unique_ptr<Object> Take(Object* object);
  void Compact();

  std::string name_;
  int orderIndex_;
  std::vector<std::unique_ptr<Object>> objects_; // null slots are compacted at the end of a frame
  std::vector<std::unique_ptr<Object>> templates_;
  bool hasHoles_ = false;
};

} // namespace engine
