#pragma once
// A small generator of our own for the city and its traffic: the same seed gives the same city
// and the same traffic whatever else in the game draws from the engine's generator meanwhile.

#include <cstdint>

namespace traffic {

class CityRandom {
public:
  explicit CityRandom(std::uint64_t seed = 1) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint64_t NextBits();
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  float Value();
  // True with probability p.
  bool Chance(float p) { return Value() < p; }

private:
  std::uint64_t s_[4] = {};
};

} // namespace traffic
