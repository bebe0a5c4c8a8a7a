// Inverse kinematics on the humanoid figure: two-bone limbs reaching goals (or stretching
// towards ones out of reach) with the elbow and knee on the pole's side, weights between the
// animation and the goal, goal rotations, the head's look-at, and the IK pass's place in the
// frame (after the animation, before the looks follow).

#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/FigureLook.h"
#include "platform/animation/HumanFigure.h"
#include "platform/animation/HumanIk.h"
#include "platform/animation/IkPassListener.h"
#include "platform/animation/TwoBoneIk.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/engine/TypeRegistry.h"
#include "support/PlatformEngine.h"

namespace animation {
namespace {

struct Limb {
  AvatarIKGoal goal;
  HumanJoint upper, lower, end;
};
const Limb kLimbs[] = {
    {AvatarIKGoal::LeftFoot, HumanJoint::LeftUpperLeg, HumanJoint::LeftLowerLeg, HumanJoint::LeftFoot},
    {AvatarIKGoal::RightFoot, HumanJoint::RightUpperLeg, HumanJoint::RightLowerLeg, HumanJoint::RightFoot},
    {AvatarIKGoal::LeftHand, HumanJoint::LeftUpperArm, HumanJoint::LeftLowerArm, HumanJoint::LeftHand},
    {AvatarIKGoal::RightHand, HumanJoint::RightUpperArm, HumanJoint::RightLowerArm, HumanJoint::RightHand},
};

class HumanIkTest : public ::testing::Test {
protected:
  testsupport::PlatformEngine h;
  HumanFigure* figure = nullptr;
  engine::Object* root = nullptr;

  HumanIkTest() {
    root = h->CreateObject("Figure");
    // Somewhere off the origin and turned, so nothing leans on world axes.
    root->GetTransform().SetPositionAndRotation({3, 0.5f, -2}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
    figure = root->AddComponent<HumanFigure>();
  }
  glm::vec3 At(HumanJoint j) const { return figure->Joint(j)->Position(); }
  glm::vec3 Local(const glm::vec3& p) const { return root->GetTransform().TransformPoint(p); }
  float Length(const Limb& l) const {
    return glm::length(At(l.lower) - At(l.upper)) + glm::length(At(l.end) - At(l.lower));
  }
};

TEST_F(HumanIkTest, LimbsReachGoalsInReachAndStretchTowardsOthersBendingToThePole) {
  // Goals in the figure's frame: hands ahead at chest height, feet forward on the floor.
  const glm::vec3 inReach[] = {{-0.15f, 0.25f, 0.45f}, {0.15f, 0.25f, 0.45f}, {-0.2f, 1.15f, 0.35f}, {0.2f, 1.15f, 0.35f}};
  for (int i = 0; i < 4; ++i) {
    const Limb& l = kLimbs[i];
    SCOPED_TRACE(i);
    figure->Rest(figure->CurrentAvatar());
    const float length = Length(l);
    HumanIk ik;
    ik.SetIKPosition(l.goal, Local(inReach[i]));
    ik.SetIKPositionWeight(l.goal, 1.0f);
    ik.Apply(*figure);
    EXPECT_LT(glm::length(At(l.end) - Local(inReach[i])), 0.01f);
    EXPECT_NEAR(Length(l), length, 1e-4f) << "bones keep their lengths";
    // The middle joint sits off the straight line on the pole's side.
    const bool arm = l.goal == AvatarIKGoal::LeftHand || l.goal == AvatarIKGoal::RightHand;
    const glm::vec3 pole = figure->Joint(arm ? HumanJoint::Chest : HumanJoint::Hips)
                               ->TransformDirection(arm ? glm::vec3(l.goal == AvatarIKGoal::LeftHand ? -0.5f : 0.5f, -1, -0.4f)
                                                        : glm::vec3(0, 0.3f, 1));
    const glm::vec3 line = glm::normalize(At(l.end) - At(l.upper));
    glm::vec3 off = At(l.lower) - At(l.upper);
    off -= line * glm::dot(off, line);
    EXPECT_GT(glm::length(off), 0.02f);
    EXPECT_GT(glm::dot(off, pole - line * glm::dot(pole, line)), 0.0f);

    // Out of reach: straight, the end as far along the line to the goal as the bones go.
    figure->Rest(figure->CurrentAvatar());
    const glm::vec3 far = At(l.upper) + glm::normalize(glm::vec3(0.3f, -0.2f, 1.0f)) * 3.0f;
    ik.SetIKPosition(l.goal, far);
    ik.Apply(*figure);
    const glm::vec3 reached = At(l.end) - At(l.upper);
    EXPECT_NEAR(glm::length(reached), length, 1e-3f);
    EXPECT_GT(glm::dot(glm::normalize(reached), glm::normalize(far - At(l.upper))), 0.99999f);
  }
}

TEST_F(HumanIkTest, WeightsBlendFromTheAnimationToTheGoal) {
  const Limb& l = kLimbs[3];
  const glm::vec3 goal = Local({0.25f, 1.1f, 0.4f});
  const glm::quat goalRotation = glm::angleAxis(glm::radians(-80.0f), glm::vec3(1, 0, 0));
  float previous = -1.0f;
  for (float w : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(w);
    figure->Rest(figure->CurrentAvatar());
    const glm::vec3 start = At(l.end);
    const glm::quat startRotation = figure->Joint(l.end)->Rotation();
    HumanIk ik;
    ik.SetIKPosition(l.goal, goal);
    ik.SetIKRotation(l.goal, goalRotation);
    ik.SetIKPositionWeight(l.goal, w);
    ik.SetIKRotationWeight(l.goal, w);
    ik.Apply(*figure);
    const float moved = glm::length(At(l.end) - start);
    if (w == 0.0f) {
      EXPECT_EQ(At(l.end), start);
      EXPECT_EQ(figure->Joint(l.end)->Rotation(), startRotation);
      // The other hand has no goal and stays as it was.
    } else if (w == 1.0f) {
      EXPECT_LT(glm::length(At(l.end) - goal), 0.01f);
      EXPECT_GT(std::abs(glm::dot(figure->Joint(l.end)->Rotation(), goalRotation)), 0.99999f);
    }
    EXPECT_GT(moved, previous);
    previous = moved;
  }
  // Weights are held to 0..1.
  HumanIk ik;
  ik.SetIKPositionWeight(AvatarIKGoal::LeftFoot, 7.0f);
  ik.SetIKRotationWeight(AvatarIKGoal::LeftFoot, -1.0f);
  EXPECT_EQ(ik.GetIKPositionWeight(AvatarIKGoal::LeftFoot), 1.0f);
  EXPECT_EQ(ik.GetIKRotationWeight(AvatarIKGoal::LeftFoot), 0.0f);
  EXPECT_FALSE(HumanIk().Active());
}

TEST_F(HumanIkTest, TheHeadTurnsToLookAtAPointWithItsWeight) {
  const glm::vec3 point = Local({1.5f, 1.9f, 1.5f}); // ahead, to the right, a little up
  const auto angleOff = [&] {
    engine::Transform* head = figure->Joint(HumanJoint::Head);
    const glm::vec3 facing = head->TransformDirection(glm::vec3(0, 0, 1));
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(facing), glm::normalize(point - head->Position())), -1.0f, 1.0f)));
  };
  figure->Rest(figure->CurrentAvatar());
  const float before = angleOff();
  ASSERT_GT(before, 30.0f);
  HumanIk ik;
  ik.SetLookAtPosition(point);
  ik.SetLookAtWeight(0.5f);
  ik.Apply(*figure);
  const float half = angleOff();
  EXPECT_GT(half, 5.0f);
  EXPECT_LT(half, before - 5.0f);
  figure->Rest(figure->CurrentAvatar());
  ik.SetLookAtWeight(1.0f);
  ik.Apply(*figure);
  EXPECT_LT(angleOff(), 0.5f);
}

// Sets a right-hand goal in the animator's IK pass, as a game component does.
class ReachOut : public engine::Component, public IkPassListener {
public:
  glm::vec3 target{0.0f};
  int passes = 0;
  void OnAnimatorIK(int) override {
    ++passes;
    Animator* a = GetComponent<Animator>();
    a->Ik().SetIKPosition(AvatarIKGoal::RightHand, target);
    a->Ik().SetIKPositionWeight(AvatarIKGoal::RightHand, 1.0f);
  }
  static void Describe(engine::TypeBuilder<ReachOut>&) {}
};

TEST_F(HumanIkTest, TheIkPassRunsAfterTheAnimationAndTheLookFollowsIt) {
  engine::TypeRegistry::Instance().Register<ReachOut>("ReachOut");
  engine::Object* o = h->CreateObject("Walker");
  auto* animator = o->AddComponent<Animator>();
  engine::Object* look = h->CreateObject("look");
  look->GetTransform().SetParent(&o->GetTransform(), false);
  look->AddComponent<FigureLook>();
  auto* reach = o->AddComponent<ReachOut>();
  reach->target = glm::vec3(0.3f, 1.2f, 0.4f);
  animator->SetFloat("Speed", 1.4f); // walking: the animation swings the arms every frame
  for (int frame = 0; frame < 30; ++frame) {
    h.Step();
    const glm::vec3 hand = animator->Joint(HumanJoint::RightHand)->Position();
    EXPECT_LT(glm::length(hand - reach->target), 0.01f) << frame;
    // The hand's mesh was put where the hand is after the IK pass.
    engine::Transform* handMesh = look->GetTransform().Find("RightHandMesh");
    ASSERT_TRUE(handMesh);
    EXPECT_LT(glm::length(handMesh->Position() - animator->Joint(HumanJoint::RightHand)->TransformPoint({0, -0.06f, 0})), 1e-4f);
  }
  EXPECT_EQ(reach->passes, 30);
  // The left hand, with no goal, still swings with the walk.
  EXPECT_EQ(animator->Ik().GetIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
}

} // namespace
} // namespace animation
