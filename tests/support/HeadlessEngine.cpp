#include "support/HeadlessEngine.h"

#include <cmath>

#include "app/GameSetup.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace testsupport {

HeadlessEngine::HeadlessEngine(std::uint64_t seed, engine::Engine::Options options) {
  engine::Log::Clear();
  engine::Random::Seed(seed);
  data_.UsePrefs();
  engine_ = std::make_unique<engine::Engine>(options);
  GameSetup::RegisterComponents();
  GameSetup::InstallSystems(*engine_);
}

HeadlessEngine::~HeadlessEngine() { engine_.reset(); }

void HeadlessEngine::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void HeadlessEngine::RunFor(double seconds, double dt) {
  const int frames = static_cast<int>(std::llround(seconds / dt));
  Step(frames, dt);
}

} // namespace testsupport
