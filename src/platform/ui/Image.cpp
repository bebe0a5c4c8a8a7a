/*
 * Keeps the fill amount inside 0..1 and sizes the widget from its sprite's pixels.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/SpriteInfo.h"
#include "platform/ui/UiScreen.h"

namespace ui {

// Clamped on reading as well, because the scene field below binds fillAmount_ directly and
// bypasses the setter. NaN needs its own test: it fails both comparisons in std::clamp.
float Image::FillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }

void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

glm::vec2 Image::SpriteSize() const { return SpriteInfo::Find(sprite).size; }

bool Image::SetNativeSize() {
  const SpriteInfo info = SpriteInfo::Find(sprite);
  if (!info.Exists()) return false;
  // With a scale of 1.5, a 64 x 32 sprite gives a size of 96 x 48.
  SetSize(info.size * UiScreen::ScaleOf(GetEngine()));
  return true;
}

void Image::Describe(engine::TypeBuilder<Image>& t) {
  DescribeLayout(t);
  t.Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount_)
      .Field("uvMin", &Image::uvMin)
      .Field("uvMax", &Image::uvMax)
      .Field("border", &Image::border)
      .Field("borderUv", &Image::borderUv)
      .Field("uvTurn", &Image::uvTurn)
      .Field("round", &Image::round);
  t.Method("SetFillAmount", &Image::SetFillAmount);
}

} // namespace ui
