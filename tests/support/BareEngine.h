#pragma once
// A real engine with nothing of the game installed: no window, no sound device, no component
// types and no systems beyond the engine's own, a fresh data folder with its own preference
// store, and a seeded random generator. Step it frame by frame at the play frame length
// (1/60 s) and the run is the same every time. Engine tests stand on it; the game's tests use
// HeadlessEngine, which adds the game on top.

#include <cstdint>
#include <memory>

#include "platform/engine/Engine.h"
#include "support/TempDataFolder.h"

namespace testsupport {

class BareEngine {
public:
  static constexpr double kFrame = 1.0 / 60.0;

  explicit BareEngine(std::uint64_t seed = 1, engine::Engine::Options options = {});
  ~BareEngine();
  BareEngine(const BareEngine&) = delete;
  BareEngine& operator=(const BareEngine&) = delete;

  engine::Engine& engine() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  TempDataFolder& data() { return data_; }

  void Step(int frames = 1, double dt = kFrame);
  // Runs frames of `dt` until `seconds` of real frame time have passed.
  void RunFor(double seconds, double dt = kFrame);

private:
  TempDataFolder data_;
  std::unique_ptr<engine::Engine> engine_;
};

} // namespace testsupport
