#pragma once
// The joints of a humanoid figure, in parent-before-child order. Every figure, pose and avatar
// speaks in these, so a pose made for one figure plays on any other.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace animation {

enum class HumanJoint : int {
  Hips = 0,
  Spine,
  Chest,
  Neck,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  LeftHand,
  RightUpperArm,
  RightLowerArm,
  RightHand,
  LeftUpperLeg,
  LeftLowerLeg,
  LeftFoot,
  RightUpperLeg,
  RightLowerLeg,
  RightFoot,
  Count
};

inline constexpr std::size_t kHumanJointCount = static_cast<std::size_t>(HumanJoint::Count);

inline constexpr std::size_t Index(HumanJoint j) { return static_cast<std::size_t>(j); }

// Name of the joint's object in a figure ("Hips", "LeftUpperArm", ...).
std::string_view JointName(HumanJoint j);
std::optional<HumanJoint> JointFromName(std::string_view name);
// The joint it hangs from; nullopt for the hips (the figure's root joint).
std::optional<HumanJoint> ParentJoint(HumanJoint j);

// Every joint, parents first.
constexpr std::array<HumanJoint, kHumanJointCount> AllJoints() {
  std::array<HumanJoint, kHumanJointCount> a{};
  for (std::size_t i = 0; i < kHumanJointCount; ++i) a[i] = static_cast<HumanJoint>(i);
  return a;
}

} // namespace animation
