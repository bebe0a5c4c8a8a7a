#pragma once
// A platform service plugged into the frame loop (physics world, renderer, audio output).
// Each call has a fixed place in the frame; docs/frame.md lists them.

namespace engine {

class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  // After the physics-step hooks of one fixed step: step the world, then send its events.
  virtual void PhysicsStep(double /*fixedDelta*/) {}
  // Draw the frame (before the GUI pass).
  virtual void Render() {}
  // After the end-of-frame waits: per-frame upkeep in real time (audio fades, ...).
  virtual void FrameEnd(double /*realDelta*/) {}
  // After a scene switch has destroyed the old scene's objects, before the new one is built.
  virtual void SceneUnloaded() {}
};

} // namespace engine
