#include "platform/animation/SteeringLean.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

namespace animation {

void SteeringLean::Apply(Pose& pose, float steering) {
  if (!std::isfinite(steering) || steering == 0.0f) return;
  const float s = std::clamp(steering, -1.0f, 1.0f);
  const auto yaw = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); };
  const auto roll = [](float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); };
  // Yaw turns +z towards +x (to the figure's right); a positive roll tips the top towards -x.
  pose[HumanJoint::Spine] = roll(4.0f * s) * pose[HumanJoint::Spine];
  pose[HumanJoint::Chest] = yaw(10.0f * s) * pose[HumanJoint::Chest];
  pose[HumanJoint::Neck] = yaw(8.0f * s) * pose[HumanJoint::Neck];
  pose[HumanJoint::Head] = yaw(12.0f * s) * pose[HumanJoint::Head];
}

} // namespace animation
