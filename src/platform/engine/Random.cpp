/*
 * Forwards each static call to one process-wide RandomStream, built on first use from a fixed
 * seed, so a run that never calls Seed still draws the same sequence every time.
 */
#include "platform/engine/Random.h"

#include "platform/engine/RandomStream.h"

namespace engine {
namespace {

RandomStream& Engine() {
  static RandomStream stream(0x5eed);
  return stream;
}

} // namespace

void Random::Seed(std::uint64_t seed) { Engine().Seed(seed); }
std::uint64_t Random::NextBits() { return Engine().NextBits(); }
int Random::Range(int minInclusive, int maxExclusive) { return Engine().Range(minInclusive, maxExclusive); }
float Random::Value() { return Engine().Value(); }
float Random::Range(float minInclusive, float maxInclusive) { return Engine().Range(minInclusive, maxInclusive); }

} // namespace engine
