#pragma once
// The inverse-kinematics goals of one humanoid figure, applied after the animation has posed it
// (the animator's IK pass, frame step 8): each hand and foot may be pulled to a goal position
// (position weight) and turned to a goal rotation (rotation weight), and the head may turn to
// look at a point (look-at weight). Weights run from 0 (the animation alone) to 1 (the goal).
//
// Positions and rotations are in world space. A goal rotation is the world rotation the hand or
// foot joint takes; in the figure's rest frame (upright, facing +z) a hand hangs with its
// fingers down (-y) and a foot points its toes along +z.
//
// Elbows bend towards a pole direction given in the chest's frame, knees towards one in the
// hips' frame: by default elbows down, out and back, knees forward and a little up.

#include <array>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/IkGoal.h"

namespace animation {

class HumanFigure;

class HumanIk {
public:
  HumanIk();

  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  void SetIKRotationWeight(AvatarIKGoal goal, float weight);
  void SetIKPosition(AvatarIKGoal goal, const glm::vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
  float GetIKPositionWeight(AvatarIKGoal goal) const { return Goal(goal).positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal goal) const { return Goal(goal).rotationWeight; }
  glm::vec3 GetIKPosition(AvatarIKGoal goal) const { return Goal(goal).position; }
  glm::quat GetIKRotation(AvatarIKGoal goal) const { return Goal(goal).rotation; }
  // Where the elbow or knee of that limb bends to (chest frame for hands, hips frame for feet).
  void SetPole(AvatarIKGoal goal, const glm::vec3& direction);

  void SetLookAtPosition(const glm::vec3& position) { lookAt_ = position; }
  void SetLookAtWeight(float weight);
  glm::vec3 LookAtPosition() const { return lookAt_; }
  float LookAtWeight() const { return lookAtWeight_; }
  // Largest turn of the head from its animated pose, in degrees.
  float maxLookAngle = 80.0f;

  // Bends the figure's limbs and head towards the goals with their weights.
  void Apply(HumanFigure& figure) const;
  // True when some weight is above 0 (else Apply changes nothing).
  bool Active() const;

private:
  struct GoalState {
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 pole{0.0f};
  };
  const GoalState& Goal(AvatarIKGoal g) const { return goals_[static_cast<std::size_t>(g)]; }
  GoalState& Goal(AvatarIKGoal g) { return goals_[static_cast<std::size_t>(g)]; }

  std::array<GoalState, kIkGoalCount> goals_{};
  glm::vec3 lookAt_{0.0f};
  float lookAtWeight_ = 0.0f;
};

} // namespace animation
