/*
 * Holds the names and the parent links of the joints in two tables indexed by HumanJoint's value.
 * Lookups check the index first, so Count or a stray value gives an empty name or nullopt.
 */
#include "platform/animation/HumanJoint.h"

namespace animation {

namespace {

// Must keep the enum's order. A new joint needs an entry in both tables: the compiler accepts a
// short list, leaving an empty name here and a parent of 0, the hips, below.
constexpr std::string_view kNames[kHumanJointCount] = {
    "Hips",          "Spine",        "Chest",        "Neck",         "Head",          "LeftUpperArm",
    "LeftLowerArm",  "LeftHand",     "RightUpperArm", "RightLowerArm", "RightHand",   "LeftUpperLeg",
    "LeftLowerLeg",  "LeftFoot",     "RightUpperLeg", "RightLowerLeg", "RightFoot"};

constexpr int P(HumanJoint j) { return static_cast<int>(j); }

// Each parent has a lower index than its child, which HumanFigure::Build() relies on. -1 marks the
// root, as 0 already means the hips.
constexpr int kParents[kHumanJointCount] = {
    -1,                                  // Hips
    P(HumanJoint::Hips),             // Spine
    P(HumanJoint::Spine),            // Chest
    P(HumanJoint::Chest),            // Neck
    P(HumanJoint::Neck),             // Head
    P(HumanJoint::Chest),            // LeftUpperArm
    P(HumanJoint::LeftUpperArm),     // LeftLowerArm
    P(HumanJoint::LeftLowerArm),     // LeftHand
    P(HumanJoint::Chest),            // RightUpperArm
    P(HumanJoint::RightUpperArm),    // RightLowerArm
    P(HumanJoint::RightLowerArm),    // RightHand
    P(HumanJoint::Hips),             // LeftUpperLeg
    P(HumanJoint::LeftUpperLeg),     // LeftLowerLeg
    P(HumanJoint::LeftLowerLeg),     // LeftFoot
    P(HumanJoint::Hips),             // RightUpperLeg
    P(HumanJoint::RightUpperLeg),    // RightLowerLeg
    P(HumanJoint::RightLowerLeg),    // RightFoot
};

} // namespace

std::string_view JointName(HumanJoint j) {
  const std::size_t i = Index(j);
  return i < kHumanJointCount ? kNames[i] : std::string_view{};
}

// Matches the whole name, case included, so a name with an avatar's prefix is not found.
// "LeftHand" gives index 7.
std::optional<HumanJoint> JointFromName(std::string_view name) {
  for (std::size_t i = 0; i < kHumanJointCount; ++i)
    if (kNames[i] == name) return static_cast<HumanJoint>(i);
  return std::nullopt;
}

std::optional<HumanJoint> ParentJoint(HumanJoint j) {
  const std::size_t i = Index(j);
  if (i >= kHumanJointCount || kParents[i] < 0) return std::nullopt;
  return static_cast<HumanJoint>(kParents[i]);
}

} // namespace animation
