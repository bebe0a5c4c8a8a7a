// Rigid bodies: the four force modes, constraints (freeze all, release all, single axes), drag,
// kinematic bodies pushing dynamic ones, fields from scene data, and the same run twice giving
// the same trajectory bit for bit.

#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/physics/CompoundCollider.h"
#include "platform/physics/PhysicsTestScene.h"
#include "support/PlatformEngine.h"
#include "support/TempAssets.h"

using namespace physics_test;
using engine::Object;
using physics::ForceMode;
using physics::RigidBody;

namespace {

// Without gravity and angular drag, the velocities the tests measure come from the forces they
// apply themselves.
RigidBody* FloatingBody(engine::Engine& e, float mass) {
  Object* o = MakeBall(e, "Body", {0, 0, 0}, 0.5f);
  auto* b = o->GetComponent<RigidBody>();
  b->SetUseGravity(false);
  b->SetMass(mass);
  b->SetAngularDrag(0);
  return b;
}

TEST(RigidBody, ForceModesActOnTheNextStepOnly) {
  struct Case {
    ForceMode kind;
    float dv; // expected velocity change from (4, 0, 0) on a 2 kg body over one 1/50 s step
  };
  // Force is divided by mass and multiplied by time, 4 / 2 * 0.02 = 0.04. Acceleration leaves out
  // the mass, 0.08. Impulse leaves out the time, 2. VelocityChange leaves out both, 4.
  const Case cases[] = {{ForceMode::Force, 4.0f / 2 * 0.02f},
                        {ForceMode::Acceleration, 4.0f * 0.02f},
                        {ForceMode::Impulse, 4.0f / 2},
                        {ForceMode::VelocityChange, 4.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    testsupport::PlatformEngine h;
    RigidBody* b = FloatingBody(h.engine(), 2.0f);
    h.Step(1, kStep);
    b->AddForce({4, 0, 0}, c.kind);
    // An exact comparison: the force is only stored until the next step, so the velocity must not
    // have changed at all.
    EXPECT_EQ(b->Velocity().x, 0.0f) << "nothing happens before the step";
    h.Step(1, kStep);
    EXPECT_NEAR(b->Velocity().x, c.dv, 1e-5f);
    // If the force were not cleared after its step, three more steps would raise the Force case
    // from 0.04 to 0.16.
    h.Step(3, kStep);
    EXPECT_NEAR(b->Velocity().x, c.dv, 1e-5f) << "one step only";
  }
}

TEST(RigidBody, ForceAtAPointAlsoTurns) {
  testsupport::PlatformEngine h;
  RigidBody* b = FloatingBody(h.engine(), 1.0f);
  h.Step(1, kStep);
  // The turning effect is the offset crossed with the force: (1, 0, 0) x (0, 0, 10) = (0, -10, 0),
  // so the spin about y is negative. The push along z is the same as if it had been applied at the
  // centre.
  b->AddForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
  h.Step(1, kStep);
  EXPECT_NEAR(b->Velocity().z, 10.0f, 1e-4f);
  EXPECT_LT(b->AngularVelocity().y, -1.0f) << "pushed forward on its right side: turns left";
}

TEST(RigidBody, ConstraintsFreezeAndRelease) {
  struct Case {
    const char* name;
    std::uint32_t locks;
    bool falls, turns;
  };
  const Case cases[] = {{"none", physics::kLockNone, true, true},
                        {"position y", physics::kLockPositionY, false, true},
                        {"rotations", physics::kLockRotation, true, false},
                        {"all", physics::kLockAll, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::PlatformEngine h;
    Object* o = MakeBox(h.engine(), "Car", {0, 5, 0}, {1, 1, 1}, BodyKind::Dynamic);
    auto* b = o->GetComponent<RigidBody>();
    // Set before the locks, so the body is already moving when it gets frozen. The "all" case
    // checks that this velocity is dropped as well.
    b->SetVelocity({0, -3, 0});
    b->SetLocks(c.locks);
    h.Step(1, kStep);
    b->AddTorque({0, 5, 0}, ForceMode::Impulse);
    h.Step(20, kStep);
    // At 3 m/s the body covers at least 1.2 m in the 0.4 s of these steps, so 4.9 clearly
    // separates falling from standing still.
    EXPECT_EQ(o->GetTransform().Position().y < 4.9f, c.falls);
    EXPECT_EQ(std::abs(b->AngularVelocity().y) > 0.1f, c.turns);
    if (c.locks == physics::kLockAll) {
      EXPECT_EQ(o->GetTransform().Position(), glm::vec3(0, 5, 0)) << "frozen where it was, velocity dropped";
      b->ReleaseAll();
      // From rest, 10 steps or 0.2 s of gravity drop it by about 0.2 m, just enough to pass the
      // 4.9 mark.
      h.Step(10, kStep);
      EXPECT_LT(o->GetTransform().Position().y, 4.9f) << "released, it falls again";
    }
  }
}

TEST(RigidBody, DragDecaysVelocityExponentially) {
  testsupport::PlatformEngine h;
  RigidBody* b = FloatingBody(h.engine(), 1.0f);
  b->SetDrag(1.0f);
  b->SetVelocity({10, 0, 0});
  h.Step(50, kStep);
  // 50 steps are one second, so a drag of 1 leaves 10 * e^-1, about 3.68. The tolerance leaves
  // room for damping applied step by step: a factor of 0.98 per step would give about 3.64.
  EXPECT_NEAR(b->Velocity().x, 10.0f * std::exp(-1.0f), 0.05f);
}

TEST(RigidBody, KinematicBodiesFollowTheirTransformAndPush) {
  testsupport::PlatformEngine h;
  engine::Engine& e = h.engine();
  MakeBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  Object* crate = MakeBox(e, "Crate", {2, 0.5f, 0}, {1, 1, 1}, BodyKind::Dynamic);
  Object* paddle = MakeBox(e, "Paddle", {0, 0.5f, 0}, {1, 1, 1}, BodyKind::Kinematic);
  h.Step(5, kStep);
  for (int i = 0; i < 50; ++i) {
    // Each step moves the paddle 0.05, so it ends at x 2.5 with its front face at 3. A crate
    // pushed ahead of it has its centre near 3.5 or beyond; 3.2 leaves some slack.
    paddle->GetTransform().Translate({0.05f, 0, 0}, engine::Space::World);
    h.Step(1, kStep);
  }
  EXPECT_NEAR(paddle->GetTransform().Position().y, 0.5f, 1e-6f) << "no gravity on a kinematic body";
  EXPECT_GT(crate->GetTransform().Position().x, 3.2f) << "pushed ahead of the paddle";
}

TEST(RigidBody, FieldsComeFromSceneData) {
  testsupport::PlatformEngine h;
  testsupport::TempAssets assets{h.data().path()};
  // The scene is written into the engine's data folder so that Load can find it by name. The
  // constraints value in it must read back as exactly kLockRotation.
  assets.Write("scenes/Yard.json", R"({"objects": [
    {"id": 1, "name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"id": 2, "name": "Cart", "position": [0, 3, 0], "components": [
      {"type": "RigidBody", "mass": 5, "drag": 0.5, "constraints": 56, "centerOfMass": [0, -0.25, 0]},
      {"type": "CompoundCollider", "parts": [
        {"shape": 0, "center": [0, 0, 0], "size": [2, 0.5, 1]},
        {"shape": 1, "center": [0, 0.5, 0], "radius": 0.25}]}]},
    {"id": 3, "name": "Zone", "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true}]}]})");
  ASSERT_TRUE(h->Scenes().Load("Yard"));
  h.Step(100, kStep);
  auto* cart = h->Find("Cart")->GetComponent<RigidBody>();
  EXPECT_FLOAT_EQ(cart->Mass(), 5.0f);
  EXPECT_EQ(cart->Locks(), physics::kLockRotation);
  EXPECT_TRUE(h->Find("Zone")->GetComponent<physics::SphereCollider>()->IsTrigger());
  // The box part is 0.5 high around the object's origin, so the origin rests at 0.25. The lowered
  // centre of mass must not shift this position.
  EXPECT_NEAR(h->Find("Cart")->GetTransform().Position().y, 0.25f, 0.02f) << "rests on its box part";
  // The cart's collider has two shapes, but together with the zone they count as one pair.
  EXPECT_EQ(World().TriggerPairCount(), 1u) << "the cart sits in the zone";
}

std::vector<float> Trajectory() {
  testsupport::PlatformEngine h;
  engine::Engine& e = h.engine();
  MakeBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
  std::vector<RigidBody*> bodies;
  // Balls and boxes take turns, each 1.1 above the last, so nothing overlaps at the start. The
  // small sideways offsets make the pile topple, which gives many contacts whose order could
  // affect the result.
  for (int i = 0; i < 12; ++i) {
    Object* o = i % 2 ? MakeBox(e, "Box", {0.3f * (i % 3), 0.6f + 1.1f * i, 0.2f * (i % 4)}, {1, 1, 1}, BodyKind::Dynamic)
                      : MakeBall(e, "Ball", {0.25f * (i % 5), 0.6f + 1.1f * i, -0.3f}, 0.5f);
    bodies.push_back(o->GetComponent<RigidBody>());
  }
  std::vector<float> out;
  for (int frame = 0; frame < 240; ++frame) {
    // A hard sideways push on one of the boxes at a fixed frame, so both runs get the same
    // disturbance at the same moment.
    if (frame == 60) bodies[3]->AddForce({300, 0, 50}, ForceMode::Impulse);
    h.Step(1); // the play frame length: 0, 1 or 2 physics steps per frame
    for (RigidBody* b : bodies) {
      const glm::vec3 p = b->GetTransform().Position();
      const glm::quat q = b->GetTransform().Rotation();
      // Seven floats per body in a fixed order. 240 frames of 12 bodies make 20160 values.
      out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
  }
  return out;
}

TEST(RigidBody, TheSameInputsGiveTheSameTrajectory) {
  const std::vector<float> a = Trajectory();
  // The second run builds a new engine from nothing, so state left over from the first one would
  // show up as a difference.
  const std::vector<float> b = Trajectory();
  ASSERT_EQ(a.size(), b.size());
  // Compares the raw bytes, with no tolerance: even a difference in the last bit, or between 0 and
  // -0, fails.
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  EXPECT_NE(a[a.size() - 6], a[5]) << "and things did move";
}

} // namespace
