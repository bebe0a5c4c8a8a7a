// The entered / stayed / left comparison of trigger pairs between steps, without a Bullet world:
// the colliders only stand for identities here.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/TriggerPairs.h"

using physics::TriggerEventKind;
using physics::TriggerPairs;

namespace {

struct Sides {
  physics::BoxCollider c[4];
  // Collider i has serial i + 1.
  TriggerPairs::Pair P(int i, int j) { return {TriggerPairs::Key(i + 1, j + 1), &c[i], &c[j]}; }
  int Index(const physics::Collider* x) const {
    for (int i = 0; i < 4; ++i)
      if (x == &c[i]) return i;
    return -1;
  }
  std::string Describe(const std::vector<TriggerPairs::Event>& events) const {
    std::string out;
    for (const auto& e : events) {
      out += e.kind == TriggerEventKind::Entered ? "E" : e.kind == TriggerEventKind::Stayed ? "S" : "L";
      out += std::to_string(Index(e.a)) + std::to_string(Index(e.b)) + " ";
    }
    return out;
  }
};

TEST(TriggerPairs, KeyIsTheSameForBothOrders) {
  EXPECT_EQ(TriggerPairs::Key(3, 7), TriggerPairs::Key(7, 3));
  EXPECT_NE(TriggerPairs::Key(3, 7), TriggerPairs::Key(3, 8));
  EXPECT_NE(TriggerPairs::Key(1, 2), TriggerPairs::Key(2, 3));
}

TEST(TriggerPairs, StepsGiveEnteredStayedLeftInKindThenPairOrder) {
  Sides s;
  TriggerPairs pairs;
  struct Step {
    std::vector<TriggerPairs::Pair> overlapping;
    std::string events;
  };
  const std::vector<Step> steps = {
      {{}, ""},
      // Found in any order and more than once (several contact points): one event per pair.
      {{s.P(1, 2), s.P(0, 1), s.P(1, 2)}, "E01 E12 "},
      {{s.P(0, 1), s.P(1, 2)}, "S01 S12 "},
      // One leaves, one arrives, one stays: entered first, then stayed, then left.
      {{s.P(2, 3), s.P(0, 1)}, "E23 S01 L12 "},
      {{}, "L01 L23 "},
      {{}, ""},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(s.Describe(pairs.Update(steps[i].overlapping)), steps[i].events) << "step " << i;
  }
  EXPECT_EQ(pairs.Count(), 0u);
}

TEST(TriggerPairs, DroppedPairsEndSilentlyAndEnterAfresh) {
  Sides s;
  TriggerPairs pairs;
  pairs.Update({s.P(0, 1), s.P(2, 3)});
  EXPECT_EQ(pairs.Count(), 2u);
  pairs.Drop(s.c[1]); // collider 1 left the world
  EXPECT_EQ(pairs.Count(), 1u);
  EXPECT_EQ(s.Describe(pairs.Update({s.P(2, 3)})), "S23 ") << "no leave for the dropped pair";
  EXPECT_EQ(s.Describe(pairs.Update({s.P(0, 1), s.P(2, 3)})), "E01 S23 ") << "back: a fresh enter";
}

} // namespace
