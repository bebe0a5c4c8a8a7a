/*
 * Sets the game up in the constructor body, when the base has already built the engine that the
 * systems go on.
 */
#include "support/HeadlessEngine.h"

#include "app/GameSetup.h"

namespace testsupport {

HeadlessEngine::HeadlessEngine(std::uint64_t seed, engine::Engine::Options options) : BareEngine(seed, options) {
  GameSetup::RegisterComponents();
  GameSetup::InstallSystems(engine());
}

} // namespace testsupport
