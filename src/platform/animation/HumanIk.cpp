/*
 * Stores goals for hands, feet and gaze, and bends a posed figure towards them. The setters only
 * record values; Apply() reads them, solves each limb with a weight above 0, and then turns neck
 * and head. It starts from the joints' current rotations, so it must run after the animation has
 * set the pose for the frame.
 */
#include "platform/animation/HumanIk.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/animation/HumanFigure.h"
#include "platform/animation/HumanJoint.h"
#include "platform/animation/TwoBoneIk.h"
#include "platform/engine/Transform.h"

namespace animation {

namespace {

struct Chain {
  HumanJoint upper, lower, end, frame; // frame: the joint whose axes the pole is given in
};

// The right hand leaves the switch and shares the final return, so every path gives a chain.
Chain ChainOf(AvatarIKGoal g) {
  switch (g) {
  case AvatarIKGoal::LeftFoot: return {HumanJoint::LeftUpperLeg, HumanJoint::LeftLowerLeg, HumanJoint::LeftFoot, HumanJoint::Hips};
  case AvatarIKGoal::RightFoot: return {HumanJoint::RightUpperLeg, HumanJoint::RightLowerLeg, HumanJoint::RightFoot, HumanJoint::Hips};
  case AvatarIKGoal::LeftHand: return {HumanJoint::LeftUpperArm, HumanJoint::LeftLowerArm, HumanJoint::LeftHand, HumanJoint::Chest};
  case AvatarIKGoal::RightHand: break;
  }
  return {HumanJoint::RightUpperArm, HumanJoint::RightLowerArm, HumanJoint::RightHand, HumanJoint::Chest};
}

// Infinity and NaN become 0, which switches the goal off; std::clamp alone would let NaN through.
// 1.7 becomes 1 and -0.2 becomes 0.
float Clamp01(float w) { return std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f; }

// The same turn, no larger than `maxDegrees`.
glm::quat Limit(const glm::quat& q, float maxDegrees) {
  const float angle = glm::angle(q);
  const float max = glm::radians(maxDegrees);
  // A tiny turn has no dependable axis, so it is returned before glm::axis() is asked for one. A
  // turn of 120 degrees with a limit of 80 becomes 80 degrees about the same axis.
  if (angle <= max || angle < 1e-6f) return q;
  return glm::angleAxis(max, glm::axis(q));
}

} // namespace

// Poles start as zero vectors, which point nowhere, so each limb needs a default here. The hands'
// poles mirror each other in x, left being negative. Weights stay 0, so a new object changes
// nothing.
HumanIk::HumanIk() {
  Goal(AvatarIKGoal::LeftHand).pole = glm::normalize(glm::vec3(-0.5f, -1.0f, -0.4f));
  Goal(AvatarIKGoal::RightHand).pole = glm::normalize(glm::vec3(0.5f, -1.0f, -0.4f));
  Goal(AvatarIKGoal::LeftFoot).pole = glm::normalize(glm::vec3(0.0f, 0.3f, 1.0f));
  Goal(AvatarIKGoal::RightFoot).pole = glm::normalize(glm::vec3(0.0f, 0.3f, 1.0f));
}

void HumanIk::SetIKPositionWeight(AvatarIKGoal goal, float weight) { Goal(goal).positionWeight = Clamp01(weight); }
void HumanIk::SetIKRotationWeight(AvatarIKGoal goal, float weight) { Goal(goal).rotationWeight = Clamp01(weight); }
void HumanIk::SetIKPosition(AvatarIKGoal goal, const glm::vec3& position) { Goal(goal).position = position; }
void HumanIk::SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
  // A quaternion of almost no length cannot be normalised without dividing by about zero, so it
  // becomes the identity.
  Goal(goal).rotation = glm::length(rotation) > 1e-6f ? glm::normalize(rotation) : glm::quat(1, 0, 0, 0);
}
void HumanIk::SetPole(AvatarIKGoal goal, const glm::vec3& direction) { Goal(goal).pole = direction; }
void HumanIk::SetLookAtWeight(float weight) { lookAtWeight_ = Clamp01(weight); }

bool HumanIk::Active() const {
  if (lookAtWeight_ > 0.0f) return true;
  for (const GoalState& g : goals_)
    if (g.positionWeight > 0.0f || g.rotationWeight > 0.0f) return true;
  return false;
}

void HumanIk::Apply(HumanFigure& figure) const {
  if (!figure.Built() || !Active()) return;
  for (int i = 0; i < kIkGoalCount; ++i) {
    const auto goal = static_cast<AvatarIKGoal>(i);
    const GoalState& g = Goal(goal);
    const Chain chain = ChainOf(goal);
    engine::Transform* upper = figure.Joint(chain.upper);
    engine::Transform* lower = figure.Joint(chain.lower);
    engine::Transform* end = figure.Joint(chain.end);
    engine::Transform* frame = figure.Joint(chain.frame);
    if (!upper || !lower || !end || !frame) continue;
    if (g.positionWeight > 0.0f)
      TwoBoneIk::Solve(*upper, *lower, *end, g.position, frame->TransformDirection(g.pole), g.positionWeight);
    // Must follow the position step: bending the limb can turn its end joint as well, and this
    // sets the final world rotation. Weight 0.5 stops halfway between the current rotation and the
    // goal.
    if (g.rotationWeight > 0.0f) end->SetRotation(glm::slerp(end->Rotation(), g.rotation, g.rotationWeight));
  }
  if (lookAtWeight_ > 0.0f) {
    engine::Transform* neck = figure.Joint(HumanJoint::Neck);
    engine::Transform* head = figure.Joint(HumanJoint::Head);
    if (!neck || !head) return;
    // The neck takes a third of the turn, the head the rest; the head ends facing the point.
    const auto turn = [&](engine::Transform& joint, float share) {
      const glm::vec3 facing = head->TransformDirection(glm::vec3(0, 0, 1));
      const glm::vec3 wanted = lookAt_ - head->Position();
      // A point at the head's own position gives no direction to face, so the joint keeps its
      // pose.
      if (glm::length(wanted) < 1e-4f) return;
      const glm::quat full = Limit(TwoBoneIk::RotationBetween(facing, wanted), maxLookAngle);
      // The turn is in world space, so it multiplies from the left.
      joint.SetRotation(glm::slerp(glm::quat(1, 0, 0, 0), full, share) * joint.Rotation());
    };
    turn(*neck, lookAtWeight_ / 3.0f);
    turn(*head, lookAtWeight_);
  }
}

} // namespace animation
