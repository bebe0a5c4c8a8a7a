#pragma once
// A seedable random generator (xoshiro256** seeded through splitmix64) with our own mapping from
// raw bits to ranges, so results match across compilers. The engine's one generator (Random) is
// one of these; a package that must not disturb it (the city and its traffic) keeps its own.

#include <cstdint>

namespace engine {

class RandomStream {
public:
  explicit RandomStream(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t NextBits();
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive]; either bound can be reached.
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float Value();
  // True with probability p.
  bool Chance(float p) { return Value() < p; }

private:
  std::uint64_t s_[4] = {};
};

} // namespace engine
