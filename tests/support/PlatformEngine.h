#pragma once
// The fixture of the platform's own tests: a bare engine (BareEngine) with the platform set up
// on it as every run does (PlatformSetup: the platform packages' component types registered and
// their systems installed), and nothing of the game. Programs that use it link only the
// platform's libraries.

#include <cstdint>

#include "support/BareEngine.h"

namespace testsupport {

class PlatformEngine : public BareEngine {
public:
  explicit PlatformEngine(std::uint64_t seed = 1, engine::Engine::Options options = {});
};

} // namespace testsupport
