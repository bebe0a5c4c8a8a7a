/*
 * Turns a few body measures into a skeleton's rest layout: joint names, joint offsets in the
 * parent's frame and bone lengths. Heights and bone lengths are fixed measures multiplied by
 * Scale(), while shoulder and hip widths are used in metres as given. RestPosition and BoneLength
 * draw on the same constants, so a limb's length matches the offset of the joint below it.
 */
#include "platform/animation/Avatar.h"

namespace animation {

namespace {
// Measures of a 1.75 m figure (metres), scaled by height.
constexpr float kHips = 0.95f;       // hip joints' centre above the soles
constexpr float kSpine = 0.10f;      // hips to the lower spine
constexpr float kChest = 0.20f;      // lower spine to the chest
constexpr float kNeck = 0.22f;       // chest to the base of the neck
constexpr float kHead = 0.10f;       // neck to the base of the skull
constexpr float kShoulderDrop = 0.02f;
constexpr float kUpperArm = 0.28f;
constexpr float kLowerArm = 0.25f;
// The leg adds up from the hips: 0.95 - 0.05 - 0.43 - 0.42 leaves the foot joint 0.05 m above the
// soles. Changing one of these measures without the others lifts or sinks the feet.
constexpr float kHipDrop = 0.05f;
constexpr float kUpperLeg = 0.43f;
constexpr float kLowerLeg = 0.42f;
} // namespace

std::string Avatar::JointObjectName(HumanJoint j) const { return jointPrefix + std::string(JointName(j)); }

glm::vec3 Avatar::RestPosition(HumanJoint j) const {
  const float s = Scale();
  const float shoulder = shoulderWidth * 0.5f;
  const float hip = hipWidth * 0.5f;
  switch (j) {
  case HumanJoint::Hips: return {0.0f, kHips * s, 0.0f};
  case HumanJoint::Spine: return {0.0f, kSpine * s, 0.0f};
  case HumanJoint::Chest: return {0.0f, kChest * s, 0.0f};
  case HumanJoint::Neck: return {0.0f, kNeck * s, 0.0f};
  case HumanJoint::Head: return {0.0f, kHead * s, 0.0f};
  // At 1.75 m the shoulder joint sits 0.22 - 0.02 - 0.04 = 0.16 m above the chest joint. Left
  // joints take negative x.
  case HumanJoint::LeftUpperArm: return {-shoulder, (kNeck - kShoulderDrop) * s - 0.04f * s, 0.0f};
  case HumanJoint::RightUpperArm: return {shoulder, (kNeck - kShoulderDrop) * s - 0.04f * s, 0.0f};
  case HumanJoint::LeftLowerArm:
  case HumanJoint::RightLowerArm: return {0.0f, -kUpperArm * s, 0.0f};
  case HumanJoint::LeftHand:
  case HumanJoint::RightHand: return {0.0f, -kLowerArm * s, 0.0f};
  case HumanJoint::LeftUpperLeg: return {-hip, -kHipDrop * s, 0.0f};
  case HumanJoint::RightUpperLeg: return {hip, -kHipDrop * s, 0.0f};
  case HumanJoint::LeftLowerLeg:
  case HumanJoint::RightLowerLeg: return {0.0f, -kUpperLeg * s, 0.0f};
  case HumanJoint::LeftFoot:
  case HumanJoint::RightFoot: return {0.0f, -kLowerLeg * s, 0.0f};
  default: return glm::vec3(0.0f);
  }
}

// glm's constructor takes w first, so this is the identity.
glm::quat Avatar::RestRotation(HumanJoint) const { return glm::quat(1.0f, 0.0f, 0.0f, 0.0f); }

float Avatar::BoneLength(HumanJoint j) const {
  const float s = Scale();
  switch (j) {
  case HumanJoint::LeftUpperArm:
  case HumanJoint::RightUpperArm: return kUpperArm * s;
  case HumanJoint::LeftLowerArm:
  case HumanJoint::RightLowerArm: return kLowerArm * s;
  case HumanJoint::LeftUpperLeg:
  case HumanJoint::RightUpperLeg: return kUpperLeg * s;
  case HumanJoint::LeftLowerLeg:
  case HumanJoint::RightLowerLeg: return kLowerLeg * s;
  case HumanJoint::Hips: return kSpine * s;
  case HumanJoint::Spine: return kChest * s;
  case HumanJoint::Chest: return kNeck * s;
  case HumanJoint::Neck: return kHead * s;
  default: return 0.0f;
  }
}

float Avatar::HipsHeight() const { return kHips * Scale(); }

// Built on the first call and kept until the program ends, so callers may hold the reference.
const Avatar& Avatar::Default() {
  static const Avatar avatar;
  return avatar;
}

void Avatar::Describe(engine::TypeBuilder<Avatar>& t) {
  t.Field("height", &Avatar::height)
      .Field("shoulderWidth", &Avatar::shoulderWidth)
      .Field("hipWidth", &Avatar::hipWidth)
      .Field("build", &Avatar::build)
      .Field("jointPrefix", &Avatar::jointPrefix);
}

} // namespace animation
