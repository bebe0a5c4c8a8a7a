#pragma once
// A platform service plugged into the frame loop (physics world, renderer, audio output).
// Each call has a fixed place in the frame; docs/frame.md lists them. Systems are added before
// the first frame (or between frames), never from inside a system call.

namespace engine {

class EngineSystem {
public:
  virtual ~EngineSystem() = default;
  // At the start of the frame, after the started hooks and before the physics steps: input that
  // arrived since the last frame is handled here.
  virtual void FrameBegin() {}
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
