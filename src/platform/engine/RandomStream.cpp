/*
 * Turns four words of state into random bits and maps those bits to ranges. Seed fills the state
 * and NextBits advances it; Value and both Range overloads draw through NextBits, so each draw
 * shifts what later calls return. An empty integer range returns before drawing and leaves the
 * sequence where it was.
 */
#include "platform/engine/RandomStream.h"

namespace engine {
namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

} // namespace

void RandomStream::Seed(std::uint64_t seed) {
  // SplitMix advances the local seed on each call, so the four words differ and even seed 0 avoids
  // the all-zero state, from which NextBits would only ever return 0.
  for (auto& word : s_) word = SplitMix(seed);
}

std::uint64_t RandomStream::NextBits() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int RandomStream::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting: the largest span, 4294967295, does not fit an int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do {
    r = NextBits();
  } while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

float RandomStream::Value() {
  // 24 random bits over 2^24 - 1 so both 0 and 1 can come up.
  const std::uint32_t bits = static_cast<std::uint32_t>(NextBits() >> 40);
  return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float RandomStream::Range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Value();
}

} // namespace engine
