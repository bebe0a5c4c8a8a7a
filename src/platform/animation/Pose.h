#pragma once
// One pose of a humanoid figure: a rotation per joint in its parent joint's frame (on top of
// the joint's rest rotation) and how far the hips sit from their rest position.

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/HumanJoint.h"

namespace animation {

class Pose {
public:
  std::array<glm::quat, kHumanJointCount> rotation;
  glm::vec3 hipsOffset{0.0f};

  Pose() { rotation.fill(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

  glm::quat& operator[](HumanJoint j) { return rotation[Index(j)]; }
  const glm::quat& operator[](HumanJoint j) const { return rotation[Index(j)]; }

  // `a` at w = 0, `b` at w = 1 (rotations along the shorter arc).
  static Pose Blend(const Pose& a, const Pose& b, float w);
};

} // namespace animation
