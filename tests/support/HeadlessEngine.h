#pragma once
// The fixture most tests stand on: a bare engine (BareEngine: no window, no sound device, a
// fresh data folder with its own preference store, a seeded random generator) with the game
// set up on it as every run of the game does: every component type registered and the
// platform systems installed.

#include <cstdint>

#include "support/BareEngine.h"

namespace testsupport {

class HeadlessEngine : public BareEngine {
public:
  explicit HeadlessEngine(std::uint64_t seed = 1, engine::Engine::Options options = {});
};

} // namespace testsupport
