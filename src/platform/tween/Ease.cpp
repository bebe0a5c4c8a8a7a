/*
 * Turns linear progress into eased progress. Evaluate clamps its input and picks one formula per
 * curve. The in-out curves run the first half at double speed and half height, then a matching
 * second half, so the two meet at 0.5.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace tween {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;           // overshoot of about 10 %
constexpr float kBackInOut = kBack * 1.525f; // the same overshoot on each half

// The ends are returned as they are because the formula misses zero slightly: at t = 0 it would
// give about -0.0005.
float InElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t;
  return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * kPi / 3.0f));
}

float OutElastic(float t) {
  if (t <= 0.0f || t >= 1.0f) return t;
  return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * kPi / 3.0f)) + 1.0f;
}

} // namespace

float Evaluate(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
  case Ease::Linear:
    return t;
  case Ease::InQuad:
    return t * t;
  case Ease::OutQuad:
    return 1.0f - (1.0f - t) * (1.0f - t);
  case Ease::InOutQuad:
    return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
  case Ease::InCubic:
    return t * t * t;
  case Ease::OutCubic:
    return 1.0f - std::pow(1.0f - t, 3.0f);
  case Ease::InOutCubic:
    return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
  case Ease::InBack:
    return (kBack + 1.0f) * t * t * t - kBack * t * t;
  case Ease::OutBack: {
    // u runs from -1 to 0, so this is InBack mirrored: at t = 0 the terms are 1 - 2.70158 +
    // 1.70158 = 0.
    const float u = t - 1.0f;
    return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
  }
  case Ease::InOutBack: {
    if (t < 0.5f) {
      const float u = 2.0f * t;
      return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
    }
    const float u = 2.0f * t - 2.0f;
    return (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f) / 2.0f;
  }
  case Ease::InElastic:
    return InElastic(t);
  case Ease::OutElastic:
    return OutElastic(t);
  case Ease::InOutElastic:
    if (t <= 0.0f || t >= 1.0f) return t;
    // At t = 0.75 this takes OutElastic(0.5), halves it and adds 0.5.
    return t < 0.5f ? InElastic(2.0f * t) / 2.0f : 0.5f + OutElastic(2.0f * t - 1.0f) / 2.0f;
  }
  // Reached only by a value outside the enum, which then acts as linear.
  return t;
}

} // namespace tween
