#pragma once
// A list the engine keeps of the components of one type that have listed themselves (the cars
// shown, the renderer's meshes and lights): each component adds itself when enabled and takes
// itself off when disabled or destroyed. The engine owns its registries (Engine::Listed<T>), so
// a new engine starts with every list empty.

#include <algorithm>
#include <vector>

namespace engine {

class RegistryBase {
public:
  virtual ~RegistryBase() = default;
};

template <class T>
class Registry final : public RegistryBase {
public:
  // In the order they were added; an item added twice is listed once.
  void Add(T& item) {
    if (std::find(items_.begin(), items_.end(), &item) == items_.end()) items_.push_back(&item);
  }
  void Remove(T& item) { std::erase(items_, &item); }
  const std::vector<T*>& Items() const { return items_; }

private:
  std::vector<T*> items_;
};

} // namespace engine
