/*
 * Turns each step's overlapping pairs into events by merging two lists sorted on one key. Update
 * sorts the new list, compares it with the stored one, then stores it; Drop edits the stored list
 * in between. Left events reuse stored pointers, so a collider must be dropped before it is
 * destroyed.
 */
#include "platform/physics/TriggerPairs.h"

#include <algorithm>

namespace physics {

// Serials 7 and 3 give 0x0000000300000007 in either order.
std::uint64_t TriggerPairs::Key(int serialA, int serialB) {
  const auto lo = static_cast<std::uint32_t>(std::min(serialA, serialB));
  const auto hi = static_cast<std::uint32_t>(std::max(serialA, serialB));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

std::vector<TriggerPairs::Event> TriggerPairs::Update(std::vector<Pair> current) {
  const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
  std::sort(current.begin(), current.end(), byKey);
  current.erase(std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                current.end());
  // Both lists are in key order: one merge walk finds what is new, kept and gone.
  std::vector<Event> events;
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current.size()) {
    if (j == current.size() || (i < pairs_.size() && pairs_[i].key < current[j].key)) {
      events.push_back({TriggerEventKind::Left, pairs_[i].a, pairs_[i].b});
      ++i;
    } else if (i == pairs_.size() || current[j].key < pairs_[i].key) {
      events.push_back({TriggerEventKind::Entered, current[j].a, current[j].b});
      ++j;
    } else {
      events.push_back({TriggerEventKind::Stayed, current[j].a, current[j].b});
      ++i;
      ++j;
    }
  }
  pairs_ = std::move(current);
  // Stable, so key order survives within a kind: stored keys 1, 3 against new 3, 5 end as entered
  // 5, stayed 3, left 1.
  std::stable_sort(events.begin(), events.end(), [](const Event& x, const Event& y) { return x.kind < y.kind; });
  return events;
}

void TriggerPairs::Drop(const Collider& collider) {
  // Erasing keeps the remaining pairs sorted, as the next merge requires.
  std::erase_if(pairs_, [&](const Pair& p) { return p.a == &collider || p.b == &collider; });
}

} // namespace physics
