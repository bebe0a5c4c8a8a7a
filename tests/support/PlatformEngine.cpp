/*
 * Adds the platform's types and systems to the engine that the base constructor has already built.
 */
#include "support/PlatformEngine.h"

#include "platform/setup/PlatformSetup.h"

namespace testsupport {

PlatformEngine::PlatformEngine(std::uint64_t seed, engine::Engine::Options options) : BareEngine(seed, options) {
  PlatformSetup::RegisterComponents();
  PlatformSetup::InstallSystems(engine());
}

} // namespace testsupport
