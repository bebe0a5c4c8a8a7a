#pragma once
// The trigger pairs overlapping after the last physics step, and the events a new step's pairs
// give against them: entered (new this step), stayed (there before and now), left (there
// before, gone now). Events come entered first, then stayed, then left, each in pair order, so
// the same overlaps give the same events whatever order the broadphase found them in.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace physics {

class Collider;

enum class TriggerEventKind { Entered, Stayed, Left };

class TriggerPairs {
public:
  struct Pair {
    std::uint64_t key; // Key(serial of a, serial of b)
    Collider* a;       // the side with the lower serial
    Collider* b;
  };
  struct Event {
    TriggerEventKind kind;
    Collider* a;
    Collider* b;
  };

  // One key per unordered pair of collider serials.
  static std::uint64_t Key(int serialA, int serialB);

  // Takes this step's overlapping pairs (any order, repeats allowed) as the new state and
  // returns the events against the step before.
  std::vector<Event> Update(std::vector<Pair> overlapping);
  // Forgets every pair with `collider` silently (it left the world or was re-homed).
  void Drop(const Collider& collider);
  std::size_t Count() const { return pairs_.size(); }

private:
  std::vector<Pair> pairs_; // sorted by key, one per key
};

} // namespace physics
