/*
 * Expands one 64-bit seed into the generator's state, then derives integers and floats from its
 * 64-bit output. Each draw advances the shared state, so results depend on call order.
 */
#include "platform/traffic/CityRandom.h"

namespace traffic {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

void CityRandom::Seed(std::uint64_t seed) {
  // SplitMix advances `seed` on each pass, so the words differ and cannot all be zero, a state
  // xoshiro never leaves.
  for (auto& word : s_) word = SplitMix(seed);
}

// xoshiro256**.
std::uint64_t CityRandom::NextBits() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  // Saved before s_[1] changes below.
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int CityRandom::Range(int minInclusive, int maxExclusive) {
  // An empty range consumes no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Largest usable multiple of span; draws at or above it are repeated, since a bare modulo would
  // favour low results. For span 10 the last six values are redrawn.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do {
    r = NextBits();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float CityRandom::Value() {
  // Keeps the top 24 bits, which a float holds exactly; dividing by 2^24 - 1 makes 1.0 reachable.
  const std::uint32_t bits = static_cast<std::uint32_t>(NextBits() >> 40);
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float CityRandom::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace traffic
