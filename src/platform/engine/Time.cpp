/*
 * Puts the static clock back to its start-up state, with 0.02 s physics steps.
 */
#include "platform/engine/Time.h"

namespace engine {

void Time::Reset() {
  deltaTime_ = 0;
  unscaledDeltaTime_ = 0;
  time_ = 0;
  realTime_ = 0;
  timeScale_ = 1;
  fixedDeltaTime_ = 1.0 / 50.0;
  frameCount_ = 0;
  inPhysicsStep_ = false;
}

} // namespace engine
