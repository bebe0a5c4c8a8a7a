#pragma once
// A list the engine keeps of the components of one type that have listed themselves (the cars
// shown, the renderer's meshes and lights): each component adds itself when enabled and takes
// itself off when disabled or destroyed. The engine owns its registries (Engine::Listed<T>), so
// a new engine starts with every list empty.

#include <algorithm>
#include <cstddef>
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

  // For long lists: the item keeps its index in its member `slot` (-1 while not listed), and
  // removal moves the last item into the gap, so both take constant time and the order is
  // that of adding only until the first removal.
  void AddSlotted(T& item, std::ptrdiff_t T::*slot) {
    if (item.*slot >= 0) return;
    item.*slot = static_cast<std::ptrdiff_t>(items_.size());
    items_.push_back(&item);
  }
  void RemoveSlotted(T& item, std::ptrdiff_t T::*slot) {
    const std::ptrdiff_t at = item.*slot;
    if (at < 0) return;
    T* last = items_.back();
    items_[static_cast<std::size_t>(at)] = last;
    last->*slot = at;
    items_.pop_back();
    item.*slot = -1;
  }

private:
  std::vector<T*> items_;
};

} // namespace engine
