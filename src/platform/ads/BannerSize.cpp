#include "platform/ads/BannerSize.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/UiScreen.h"

namespace ads {

BannerSize BannerSize::AnchoredAdaptiveFullWidth(ScreenOrientation orientation) {
  BannerSize s;
  s.kind = Kind::AnchoredAdaptive;
  s.fullWidth = true;
  s.orientation = orientation;
  return s;
}

glm::vec2 BannerSize::Resolve(glm::vec2 screen) const {
  if (kind != Kind::AnchoredAdaptive) return {static_cast<float>(width), static_cast<float>(height)};
  const float w = fullWidth ? screen.x : static_cast<float>(width);
  // A strip about a sixth of its width high in portrait, lower on a landscape screen; never
  // smaller than the standard strip's 50 pixels (32 in landscape) or taller than 90.
  const float h = orientation == ScreenOrientation::Portrait ? std::clamp(std::round(w * 50.0f / 320.0f), 50.0f, 90.0f)
                                                             : std::clamp(std::round(screen.y * 0.15f), 32.0f, 90.0f);
  return {w, h};
}

ScreenOrientation CurrentOrientation() {
  const glm::vec2 size = engine::Engine::HasCurrent() ? ui::UiScreen::SizeOf(engine::Engine::Current())
                                                      : glm::vec2(ui::UiScreen::kDefaultWidth, ui::UiScreen::kDefaultHeight);
  return size.x > size.y ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

} // namespace ads
