#include "platform/animation/HumanPoses.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Avatar.h"

namespace animation {

namespace {

constexpr float kPi = 3.14159265358979f;

float Rad(float degrees) { return degrees * kPi / 180.0f; }

// Rotations about the parent's axes: pitch (x: positive swings a hanging limb backwards, -z),
// roll (z: positive lifts a hanging limb towards -x), yaw (y).
glm::quat Pitch(float degrees) { return glm::angleAxis(Rad(degrees), glm::vec3(1, 0, 0)); }
glm::quat Roll(float degrees) { return glm::angleAxis(Rad(degrees), glm::vec3(0, 0, 1)); }
glm::quat Yaw(float degrees) { return glm::angleAxis(Rad(degrees), glm::vec3(0, 1, 0)); }

// Arms hang a little away from the body rather than through it.
void RelaxedArms(Pose& p, float swayDegrees) {
  p[HumanJoint::LeftUpperArm] = Roll(-6.0f + swayDegrees);
  p[HumanJoint::RightUpperArm] = Roll(6.0f + swayDegrees);
  p[HumanJoint::LeftLowerArm] = Pitch(-8.0f);
  p[HumanJoint::RightLowerArm] = Pitch(-8.0f);
}

} // namespace

Pose HumanPoses::Idle(const Avatar&, float t) {
  Pose p;
  const float sway = std::sin(t * 1.1f);        // about one slow sway every six seconds
  const float breath = std::sin(t * 2.2f + 0.7f); // breathing
  p.hipsOffset = glm::vec3(0.012f * sway, 0.004f * breath, 0.0f);
  // The hips shift one way, the upper body leans back over the feet.
  p[HumanJoint::Hips] = Roll(1.2f * sway);
  p[HumanJoint::Spine] = Roll(-1.6f * sway) * Pitch(0.6f * breath);
  p[HumanJoint::Chest] = Roll(-0.6f * sway) * Pitch(-0.8f * breath);
  p[HumanJoint::Neck] = Roll(0.8f * sway);
  p[HumanJoint::Head] = Yaw(4.0f * std::sin(t * 0.37f)) * Pitch(-2.0f);
  RelaxedArms(p, 1.2f * breath);
  // Weight on both legs: the legs follow the hips' tilt back to the ground.
  p[HumanJoint::LeftUpperLeg] = Roll(-1.2f * sway);
  p[HumanJoint::RightUpperLeg] = Roll(-1.2f * sway);
  return p;
}

Pose HumanPoses::Walk(const Avatar& avatar, float t, float speed) {
  Pose p;
  // Strides per second grow with speed (about one full cycle per second at 1.4 m/s).
  const float rate = std::clamp(speed, 0.3f, 3.0f) / 1.4f;
  const float phase = t * 2.0f * kPi * rate;
  const float s = std::sin(phase);
  const float c = std::cos(phase);
  const float stride = 26.0f;
  p.hipsOffset = glm::vec3(0.0f, -0.02f * avatar.height / 1.75f + 0.02f * std::abs(c), 0.0f);
  p[HumanJoint::Hips] = Yaw(5.0f * s);
  p[HumanJoint::Spine] = Yaw(-4.0f * s) * Pitch(3.0f);
  p[HumanJoint::Chest] = Yaw(-3.0f * s);
  p[HumanJoint::Head] = Yaw(2.0f * s);
  // Legs swing opposite each other; a knee bends while its leg comes forward.
  p[HumanJoint::LeftUpperLeg] = Pitch(-stride * s);
  p[HumanJoint::RightUpperLeg] = Pitch(stride * s);
  p[HumanJoint::LeftLowerLeg] = Pitch(std::max(0.0f, 40.0f * std::sin(phase + 1.2f)) + 5.0f);
  p[HumanJoint::RightLowerLeg] = Pitch(std::max(0.0f, -40.0f * std::sin(phase + 1.2f)) + 5.0f);
  p[HumanJoint::LeftFoot] = Pitch(-8.0f * c);
  p[HumanJoint::RightFoot] = Pitch(8.0f * c);
  // Arms swing against the legs.
  p[HumanJoint::LeftUpperArm] = Pitch(18.0f * s) * Roll(-6.0f);
  p[HumanJoint::RightUpperArm] = Pitch(-18.0f * s) * Roll(6.0f);
  p[HumanJoint::LeftLowerArm] = Pitch(-15.0f - 10.0f * std::max(0.0f, -s));
  p[HumanJoint::RightLowerArm] = Pitch(-15.0f - 10.0f * std::max(0.0f, s));
  return p;
}

Pose HumanPoses::Seated(const Avatar& avatar, float t) {
  Pose p;
  const float breath = std::sin(t * 2.0f);
  // Hips just above the seat, a little back so the thighs rest on it.
  p.hipsOffset = glm::vec3(0.0f, kSeatedHipsHeight - avatar.HipsHeight(), -0.05f * avatar.height / 1.75f);
  p[HumanJoint::Spine] = Pitch(-6.0f + 0.5f * breath); // leaning back into the seat
  p[HumanJoint::Chest] = Pitch(-0.6f * breath);
  p[HumanJoint::Head] = Pitch(4.0f) * Yaw(5.0f * std::sin(t * 0.3f));
  // Thighs forward (a hanging leg pitched -90 points along +z), shins straight down again.
  p[HumanJoint::LeftUpperLeg] = Pitch(-88.0f) * Yaw(-4.0f);
  p[HumanJoint::RightUpperLeg] = Pitch(-88.0f) * Yaw(4.0f);
  p[HumanJoint::LeftLowerLeg] = Pitch(80.0f);
  p[HumanJoint::RightLowerLeg] = Pitch(80.0f);
  p[HumanJoint::LeftFoot] = Pitch(-2.0f);
  p[HumanJoint::RightFoot] = Pitch(-2.0f);
  // Upper arms forward and down, forearms along the thighs.
  p[HumanJoint::LeftUpperArm] = Pitch(-28.0f) * Roll(-8.0f);
  p[HumanJoint::RightUpperArm] = Pitch(-28.0f) * Roll(8.0f);
  p[HumanJoint::LeftLowerArm] = Pitch(-50.0f);
  p[HumanJoint::RightLowerArm] = Pitch(-50.0f);
  return p;
}

} // namespace animation
