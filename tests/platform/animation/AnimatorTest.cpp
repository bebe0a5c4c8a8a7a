// The humanoid figure: its skeleton, the animator's parameters and blended poses, avatars of
// different build on one figure, and a look that follows the joints.

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/animation/FigureLook.h"
#include "platform/animation/HumanFigure.h"
#include "platform/animation/HumanPoses.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "support/PlatformEngine.h"

using animation::Animator;
using animation::Avatar;
using animation::HumanJoint;
using animation::HumanState;

namespace {

// Each test builds its own engine, root object and Animator, so parameters, blends and joint
// positions can't leak from one test into another.
struct Figure {
  testsupport::PlatformEngine h;
  engine::Object* root = nullptr;
  Animator* anim = nullptr;

  // No frame is stepped here. Tests may read joints straight after construction, so adding the
  // Animator has to be enough to give a built skeleton.
  Figure() {
    root = h->CreateObject("npcPassenger");
    anim = root->AddComponent<Animator>();
  }
  // Returns a world position. It can be read as figure-relative only while the root stays at the
  // origin, which holds until a test moves it.
  glm::vec3 At(HumanJoint j) { return anim->Joint(j)->Position(); }
};

} // namespace

TEST(AnimatorTest, SkeletonIsNestedAsTheBodyAndStandsOnItsOrigin) {
  Figure f;
  auto* fig = f.anim->Figure();
  // Checked before any Step, and with ASSERT because the loop below dereferences the figure for
  // every joint.
  ASSERT_TRUE(fig && fig->Built());
  for (HumanJoint j : animation::AllJoints()) {
    engine::Transform* t = fig->Joint(j);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->GetObject().Name(), animation::JointName(j));
    const auto parent = animation::ParentJoint(j);
    // A joint with no parent joint must hang directly from the root's transform. All others must
    // hang from their parent joint's transform, with nothing in between.
    EXPECT_EQ(t->Parent(), parent ? fig->Joint(*parent) : &f.root->GetTransform()) << animation::JointName(j);
  }
  // Standing: head above chest above hips; left to -x, right to +x; feet near the ground.
  EXPECT_GT(f.At(HumanJoint::Head).y, f.At(HumanJoint::Chest).y);
  EXPECT_GT(f.At(HumanJoint::Chest).y, f.At(HumanJoint::Hips).y);
  EXPECT_LT(f.At(HumanJoint::LeftHand).x, 0.0f);
  EXPECT_GT(f.At(HumanJoint::RightHand).x, 0.0f);
  // With this tolerance the foot joint may sit anywhere from 0 to 0.10 above the origin.
  EXPECT_NEAR(f.At(HumanJoint::LeftFoot).y, 0.05f, 0.05f);
}

TEST(AnimatorTest, ParametersReadBackAndTriggersFireOnce) {
  Figure f;
  // Parameters that were never set read as false and zero; they need no declaration first.
  EXPECT_FALSE(f.anim->GetBool("sit"));
  EXPECT_EQ(f.anim->GetFloat("Speed"), 0.0f);
  f.anim->SetBool("sit", true);
  f.anim->SetFloat("Steering", -0.5f);
  EXPECT_TRUE(f.anim->GetBool("sit"));
  EXPECT_FLOAT_EQ(f.anim->GetFloat("Steering"), -0.5f);
  f.anim->SetTrigger("wave");
  EXPECT_TRUE(f.anim->ConsumeTrigger("wave"));
  // The first consume clears the trigger, so a second one without a new SetTrigger gets false.
  EXPECT_FALSE(f.anim->ConsumeTrigger("wave"));
  f.anim->SetTrigger("wave");
  f.anim->ResetTrigger("wave");
  EXPECT_FALSE(f.anim->GetTrigger("wave"));
}

TEST(AnimatorTest, SitBlendsIntoTheSeatedPoseOverAQuarterSecond) {
  Figure f;
  f.h.Step(30);
  EXPECT_EQ(f.anim->State(), HumanState::Idle);
  const float standingHips = f.At(HumanJoint::Hips).y;
  f.anim->SetBool("sit", true);
  // A step is 1/60 s, so six of them cover 0.1 s of the 0.25 s blend. An even blend would be at
  // 0.4, the middle of the range accepted below.
  f.h.Step(6); // 0.1 s: on the way down
  // The state names the pose being blended towards, so it is Seated from the start of the move,
  // while the hips are still coming down.
  EXPECT_EQ(f.anim->State(), HumanState::Seated);
  EXPECT_GT(f.anim->BlendWeight(), 0.2f);
  EXPECT_LT(f.anim->BlendWeight(), 0.6f);
  const float midHips = f.At(HumanJoint::Hips).y;
  EXPECT_LT(midHips, standingHips);
  // Eighteen steps make 0.3 s, past the 0.25 s blend, so the weight must have stopped at exactly 1
  // and not run on to 1.2.
  f.h.Step(12); // 0.3 s in all: seated
  EXPECT_FLOAT_EQ(f.anim->BlendWeight(), 1.0f);
  const glm::vec3 hips = f.At(HumanJoint::Hips);
  EXPECT_NEAR(hips.y, animation::HumanPoses::kSeatedHipsHeight, 0.02f);
  EXPECT_LT(hips.y, midHips);
  // Knees out in front at seat height, feet below them.
  const glm::vec3 knee = f.At(HumanJoint::LeftLowerLeg);
  const glm::vec3 foot = f.At(HumanJoint::LeftFoot);
  // Forward is +z, so this measures how far the thigh reaches out ahead of the hips.
  EXPECT_GT(knee.z - hips.z, 0.35f);
  EXPECT_NEAR(knee.y, hips.y, 0.1f);
  EXPECT_LT(foot.y, knee.y - 0.3f);
  // Standing up again, and walking with speed.
  f.anim->SetBool("sit", false);
  f.anim->SetFloat("Speed", 1.4f);
  // Half a second is twice the blend time, so the hips are checked after the figure has fully left
  // the seat.
  f.h.Step(30);
  EXPECT_EQ(f.anim->State(), HumanState::Walk);
  EXPECT_GT(f.At(HumanJoint::Hips).y, 0.8f);
}

TEST(AnimatorTest, IdleSwaysAndWalkSwingsTheLegs) {
  Figure f;
  f.h.Step(1);
  const glm::vec3 a = f.At(HumanJoint::Head);
  f.h.Step(90);
  const glm::vec3 b = f.At(HumanJoint::Head);
  EXPECT_GT(glm::length(a - b), 0.002f); // moves...
  EXPECT_LT(glm::length(a - b), 0.08f);  // ...slightly
  f.anim->SetFloat("Speed", 1.4f);
  // The limits start at opposite extremes, so the first sample between -1 and 1 replaces both.
  float minDz = 1, maxDz = -1;
  for (int i = 0; i < 90; ++i) {
    f.h.Step(1);
    const float dz = f.At(HumanJoint::LeftFoot).z - f.At(HumanJoint::RightFoot).z;
    minDz = std::min(minDz, dz);
    maxDz = std::max(maxDz, dz);
  }
  // Both signs are required: over 1.5 s of walking the left foot must get well behind the right
  // one and also well ahead of it. A fixed stride would pass only one of the two checks.
  EXPECT_LT(minDz, -0.2f);
  EXPECT_GT(maxDz, 0.2f);
}

TEST(AnimatorTest, AnotherAvatarRelaysTheSameFigureAndTheLookFollows) {
  Figure f;
  engine::Object* look = f.h->CreateObject("lookFemale");
  look->GetTransform().SetParent(&f.root->GetTransform(), false);
  // The look is configured while inactive, so its height, skirt and hair are all set before it is
  // switched on below.
  look->SetActive(false);
  auto* small = look->AddComponent<Avatar>();
  small->height = 1.60f;
  auto* dress = look->AddComponent<animation::FigureLook>();
  dress->skirt = true;
  dress->hairStyle = animation::HairStyle::Long;
  // Taken before SetAvatar, so this is the hip height of the default build, which serves as the
  // baseline for the scaled one.
  const float tallHips = f.At(HumanJoint::Hips).y;
  f.anim->SetAvatar(small);
  look->SetActive(true);
  f.h.Step(2);
  // Hip height scales with the avatar's height against 1.75, so the smaller build stands at about
  // 0.914 of the baseline.
  EXPECT_NEAR(f.At(HumanJoint::Hips).y, tallHips * 1.60f / 1.75f, 0.02f);
  // One figure's joints, made once, whatever the avatar.
  EXPECT_EQ(f.root->GetTransform().Find("Hips"), &f.anim->Figure()->Joint(HumanJoint::Hips)->GetObject().GetTransform());
  // The pieces are the look's children and sit where their joints are.
  EXPECT_GT(dress->PieceCount(), 20u);
  engine::Transform* hand = look->GetTransform().Find("LeftHandMesh");
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->Parent(), &look->GetTransform());
  // The hand's mesh is centred a little away from its joint, so the distance is bounded rather
  // than zero.
  EXPECT_LT(glm::length(hand->Position() - f.At(HumanJoint::LeftHand)), 0.1f);
  EXPECT_NE(look->GetTransform().Find("SkirtMesh"), nullptr);
  // Moving the figure carries the look along.
  f.root->GetTransform().SetPosition({10, 0, 5});
  f.h.Step(1);
  EXPECT_LT(glm::length(hand->Position() - f.At(HumanJoint::LeftHand)), 0.1f);
  // The root is now at x = 10 and the left hand hangs less than a metre to its -x side, so a mesh
  // left behind near the origin would fail here.
  EXPECT_GT(hand->Position().x, 9.0f);
  // Hiding the look hides its meshes.
  look->SetActive(false);
  EXPECT_FALSE(hand->GetObject().ActiveInHierarchy());
}

TEST(AnimatorTest, ACopyOfABuiltFigureKeepsOneSkeleton) {
  Figure f;
  // Stepping first means the copied object already carries its joints as children. The copy's
  // animator has to take those over instead of building a second set.
  f.h.Step(2);
  engine::Object* copy = f.h->Copy(*f.root);
  f.h.Step(2);
  auto* anim = copy->GetComponent<Animator>();
  ASSERT_NE(anim, nullptr);
  int hips = 0;
  // Each comparison adds 0 or 1, so a duplicated skeleton would show up as 2.
  for (engine::Transform* c : copy->GetTransform().Children()) hips += c->GetObject().Name() == "Hips";
  EXPECT_EQ(hips, 1);
  // The copy's animator must resolve to the copy's own joints, not keep pointing at those of the
  // original figure.
  EXPECT_EQ(anim->Joint(HumanJoint::Hips)->Parent(), &copy->GetTransform());
}
