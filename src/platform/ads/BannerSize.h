#pragma once
// A banner's size in screen pixels: the standard strip, the medium rectangle, or the anchored
// adaptive strip as wide as the screen, its height chosen for the screen's orientation.

#include <glm/vec2.hpp>

namespace ads {

enum class ScreenOrientation { Portrait, Landscape };

struct BannerSize {
  enum class Kind { Standard, MediumRectangle, AnchoredAdaptive };

  Kind kind = Kind::Standard;
  int width = 320;
  int height = 50;
  // Adaptive sizes at full width follow the screen: resolved when the banner is laid out.
  bool fullWidth = false;
  ScreenOrientation orientation = ScreenOrientation::Portrait;

  static BannerSize Standard() { return {}; }
  static BannerSize MediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
  static BannerSize AnchoredAdaptiveFullWidth(ScreenOrientation orientation);

  // The size on a screen of `screen` pixels.
  glm::vec2 Resolve(glm::vec2 screen) const;
};

// The orientation of the current engine's screen (landscape when wider than high).
ScreenOrientation CurrentOrientation();

} // namespace ads
