#pragma once
// Shows the frame rate: smooths the real frame time (10 % of each new frame) and, every
// `updateFrequency` seconds of real time, writes 1 / smoothed time as "60 FPS" into `txtFps`.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Text;
}

class FPSCounter : public engine::Component {
public:
  engine::Ref<ui::Text> txtFps;
  float updateFrequency = 0.5f;
  float deltaTime = 0.0f;
  float elapsedTime = 0.0f;

  void OnFrame() override;

  // "{0:0.} FPS": the rate rounded to a whole number.
  static std::string Format(float framesPerSecond);

  static void Describe(engine::TypeBuilder<FPSCounter>& t);
};
