// The engine's random generator: integer ranges exclude the top, float ranges include both ends,
// and a seed repeats the same run.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/engine/Random.h"

namespace {

TEST(Random, IntegerRangesExcludeTheTopAndReachEveryValue) {
  engine::Random::Seed(3);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = engine::Random::Range(18, 28);
    ASSERT_GE(v, 18);
    ASSERT_LT(v, 28);
    seen.insert(v);
  }
  EXPECT_EQ(seen.size(), 10u);
  EXPECT_EQ(engine::Random::Range(5, 5), 5);  // empty range
  EXPECT_EQ(engine::Random::Range(5, 2), 5);  // reversed range
  EXPECT_EQ(engine::Random::Range(-3, -2), -3);
}

TEST(Random, FloatRangesIncludeBothEnds) {
  engine::Random::Seed(4);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = engine::Random::Range(0.0f, 1.0f);
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_FLOAT_EQ(engine::Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SameSeedSameSequence) {
  auto draw = [](std::uint64_t seed) {
    engine::Random::Seed(seed);
    std::vector<int> v;
    for (int i = 0; i < 50; ++i) v.push_back(engine::Random::Range(0, 1000));
    return v;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
}

} // namespace
