#pragma once
// The engine's one random generator. Seeded from the command line (--seed) and by tests, so
// every run with the same seed makes the same choices. The mapping from raw bits to ranges is
// our own (not the standard library's distributions), so results match across compilers.

#include <cstdint>

namespace engine {

class Random {
public:
  static void Seed(std::uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive]; either bound can be reached.
  static float Range(float minInclusive, float maxInclusive);
  // Float in [0, 1].
  static float Value();
  static std::uint64_t NextBits();
};

} // namespace engine
