/*
 * Runs the fade as a sequence that takes level_ from 0 up to 1 and back, repainting the image each
 * frame.
 */
#include "modes/Fader.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

void Fader::OnEnabled() {
  level_ = 0.0f;
  Paint();
  StartSequence(Fade());
}

void Fader::Paint() {
  if (ui::Image* img = GetComponent<ui::Image>()) img->color = glm::vec4(color.r, color.g, color.b, color.a * level_);
}

engine::Sequence Fader::Fade() {
  const float half = std::max(0.01f, duration * 0.5f);
  for (float t = 0.0f; t < duration;) {
    co_await engine::WaitNextFrame{};
    t += static_cast<float>(engine::Time::UnscaledDeltaTime());
    // With a duration of 1, level_ is 0.5 at 0.25 s, 1 at 0.5 s and 0.5 again at 0.75 s.
    level_ = t < half ? t / half : std::max(0.0f, (duration - t) / half);
    Paint();
  }
  level_ = 0.0f;
  Paint();
  GetObject().SetActive(false);
}

void Fader::Describe(engine::TypeBuilder<Fader>& t) { t.Field("color", &Fader::color).Field("duration", &Fader::duration); }
