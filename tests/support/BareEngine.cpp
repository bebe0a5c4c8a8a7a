/*
 * Clears the log, seeds the random generator and switches to the folder's own preferences before
 * it builds the engine, so nothing left by an earlier test reaches it.
 */
#include "support/BareEngine.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace testsupport {

BareEngine::BareEngine(std::uint64_t seed, engine::Engine::Options options) {
  engine::Log::Clear();
  engine::Random::Seed(seed);
  data_.UsePrefs();
  engine_ = std::make_unique<engine::Engine>(options);
}

BareEngine::~BareEngine() { engine_.reset(); }

void BareEngine::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void BareEngine::RunFor(double seconds, double dt) {
  // Rounded, because a quotient just below a whole number would otherwise lose a frame.
  const int frames = static_cast<int>(std::llround(seconds / dt));
  Step(frames, dt);
}

} // namespace testsupport
