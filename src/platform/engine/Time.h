#pragma once
// Frame time as the game sees it. The engine sets these values at the start of every frame
// (and for each physics step); game code only reads them, apart from the time scale.

#include <cstdint>

namespace engine {

class Time {
public:
  // Scaled seconds of this frame (the fixed step while physics-step hooks run).
  static double DeltaTime() { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  // Seconds of this frame in real time, whatever the time scale.
  static double UnscaledDeltaTime() { return unscaledDeltaTime_; }
  // Scaled seconds since the engine started (stops while the time scale is 0).
  static double Now() { return time_; }
  // Real seconds since the engine started.
  static double RealNow() { return realTime_; }
  static double TimeScale() { return timeScale_; }
  // 0 freezes game time (physics, game waits); real-time waits and fades go on.
  static void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  static double FixedDeltaTime() { return fixedDeltaTime_; }
  static std::uint64_t FrameCount() { return frameCount_; }
  static bool InPhysicsStep() { return inPhysicsStep_; }

private:
  friend class Engine;
  static void Reset();

  static inline double deltaTime_ = 0;
  static inline double unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double realTime_ = 0;
  static inline double timeScale_ = 1;
  static inline double fixedDeltaTime_ = 1.0 / 50.0;
  static inline std::uint64_t frameCount_ = 0;
  static inline bool inPhysicsStep_ = false;
};

} // namespace engine
