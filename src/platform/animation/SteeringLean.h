#pragma once
// How a seated driver's pose follows the steering: the float "Steering" (0 straight, positive
// with the wheel turned right, about ±0.7 at a quarter turn) turns the chest and head into the
// turn and tips the upper body against it a little. Hands and feet are the IK's business.

#include "platform/animation/Pose.h"

namespace animation {

class SteeringLean {
public:
  static constexpr const char* kParameter = "Steering";
  static void Apply(Pose& pose, float steering);
};

} // namespace animation
