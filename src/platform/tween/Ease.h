#pragma once
// Easing curves: how a tween's progress (0..1 of its duration) maps to how far the value has
// gone (0 at the start, 1 at the end; back and elastic curves overshoot in between).

#include <array>
#include <string_view>

namespace tween {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

inline constexpr std::array<std::string_view, 13> kEaseNames{
    "Linear",  "InQuad",    "OutQuad",   "InOutQuad",  "InCubic",    "OutCubic",    "InOutCubic",
    "InBack",  "OutBack",   "InOutBack", "InElastic",  "OutElastic", "InOutElastic"};

// The curve at `t` (clamped to 0..1); every curve gives 0 at 0 and 1 at 1.
float Evaluate(Ease ease, float t);

} // namespace tween
