/*
 * Averages the unscaled frame time on every frame but rewrites the label only when the interval
 * has run out.
 */
#include "presentation/FPSCounter.h"

#include <cmath>

#include "platform/engine/Object.h"

#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

std::string FPSCounter::Format(float framesPerSecond) {
  // llround has no defined result for infinity or NaN, so these show as zero.
  if (!std::isfinite(framesPerSecond)) return "0 FPS";
  return std::to_string(std::llround(framesPerSecond)) + " FPS";
}

void FPSCounter::OnFrame() {
  const float dt = static_cast<float>(engine::Time::UnscaledDeltaTime());
  // With steady 0.02 s frames the average climbs from 0 through 0.002 and 0.0038 towards 0.02.
  deltaTime += (dt - deltaTime) * 0.1f;
  elapsedTime += dt;
  if (elapsedTime >= updateFrequency) {
    elapsedTime = 0.0f;
    // A smoothed time still at 0 leaves the old text, which avoids a division by zero.
    if (txtFps && deltaTime > 0.0f) txtFps->text = Format(1.0f / deltaTime);
  }
}

void FPSCounter::Describe(engine::TypeBuilder<FPSCounter>& t) {
  t.Field("txtFps", &FPSCounter::txtFps)
      .Field("updateFrequency", &FPSCounter::updateFrequency)
      .Field("deltaTime", &FPSCounter::deltaTime)
      .Field("elapsedTime", &FPSCounter::elapsedTime);
}
