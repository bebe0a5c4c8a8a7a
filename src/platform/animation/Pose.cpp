/*
 * Mixes two poses joint by joint: rotations by slerp, renormalised against rounding, hips offset
 * linearly, with w first clamped to 0..1.
 */
#include "platform/animation/Pose.h"

#include <algorithm>

namespace animation {

Pose Pose::Blend(const Pose& a, const Pose& b, float w) {
  w = std::clamp(w, 0.0f, 1.0f);
  Pose out;
  for (std::size_t i = 0; i < kHumanJointCount; ++i) out.rotation[i] = glm::normalize(glm::slerp(a.rotation[i], b.rotation[i], w));
  out.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * w;
  return out;
}

} // namespace animation
