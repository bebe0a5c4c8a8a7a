// Collisions: sent once to both sides when two solids start touching, with the other collider,
// its object's tag, its body and the contact points; handlers may destroy what they hit.

#include <cmath>

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTestScene.h"
#include "support/PlatformEngine.h"

using namespace physics_test;
using engine::Object;
using physics::RigidBody;

namespace {

TEST(Collision, LandingGivesBothSidesOneEventWithTheContactPoint) {
  testsupport::PlatformEngine h;
  // Centred at y -0.5 and 1 high, so its top is at y 0. The crate's underside starts at 1.5 - 0.5
  // = 1, giving the 1 m fall, and its centre comes to rest at 0.5.
  Object* ground = MakeBox(h.engine(), "Ground", {0, -0.5f, 0}, {20, 1, 20});
  ground->SetTag("Road");
  Object* crate = MakeBox(h.engine(), "Crate", {2, 1.5f, -1}, {1, 1, 1}, BodyKind::Dynamic);
  crate->SetTag("Hurdle");
  EventRecorder* groundEars = Listen(ground);
  EventRecorder* crateEars = Listen(crate);
  h.Step(100, kStep); // falls 1 m, lands, comes to rest

  ASSERT_EQ(crateEars->collisions.size(), 1u) << "resting on the ground is not a new collision";
  ASSERT_EQ(groundEars->collisions.size(), 1u);
  // A reference into the recorder's vector. It stays valid because no further step runs that could
  // add a collision and move the elements.
  const physics::Collision& onCrate = crateEars->collisions[0];
  EXPECT_EQ(&onCrate.OtherObject(), ground);
  EXPECT_EQ(onCrate.OtherTag(), "Road");
  // The ground has a collider but no RigidBody, so its body is null on either side of the event.
  EXPECT_EQ(onCrate.OtherBody(), nullptr);
  EXPECT_EQ(onCrate.Body(), crate->GetComponent<RigidBody>());
  const physics::ContactPoint& first = onCrate.FirstContact();
  EXPECT_NEAR(first.point.y, 0.0f, 0.05f);
  // The contact may be at any point of the crate's underside: half its width, 0.5, plus a small
  // margin around the centre at x 2, z -1.
  EXPECT_LE(std::abs(first.point.x - 2.0f), 0.55f);
  EXPECT_LE(std::abs(first.point.z + 1.0f), 0.55f);
  EXPECT_GT(first.normal.y, 0.99f) << "normals point from the other side towards ours";
  EXPECT_GT(onCrate.Impulse().y, 0.0f);
  // A 1 m fall ends at sqrt(2 * 9.81 * 1), about 4.43 m/s. It is negative because the crate moves
  // down relative to the ground.
  EXPECT_NEAR(onCrate.RelativeVelocity().y, -std::sqrt(2 * 9.81f * 1.0f), 0.4f);

  const physics::Collision& onGround = groundEars->collisions[0];
  EXPECT_EQ(onGround.OtherTag(), "Hurdle");
  EXPECT_EQ(onGround.OtherBody(), crate->GetComponent<RigidBody>());
  EXPECT_EQ(onGround.Body(), nullptr);
  EXPECT_LT(onGround.FirstContact().normal.y, -0.99f);
  EXPECT_EQ(onGround.Contacts().size(), onCrate.Contacts().size());
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
}

TEST(Collision, HandlersMayDestroyWhatTheyHitAndSpawnBodies) {
  testsupport::PlatformEngine h;
  engine::Engine& e = h.engine();
  Object* floor = MakeBox(e, "Floor", {0, -0.5f, 0}, {10, 1, 10});
  Object* first = MakeBall(e, "First", {-2, 1, 0}, 0.5f);
  Object* second = MakeBall(e, "Second", {2, 1, 0}, 0.5f);
  EventRecorder* firstEars = Listen(first);
  EventRecorder* secondEars = Listen(second);
  Object* spawned = nullptr;
  // Called while the step's collisions are being delivered. It destroys the other side,
  // deactivates its own object and adds a new body, so delivery must cope with all three.
  firstEars->onCollision = [&](const physics::Collision& c) {
    e.Destroy(&c.OtherObject());
    first->SetActive(false);
    spawned = MakeBox(e, "Spawned", c.FirstContact().point + glm::vec3(0, 2, 0), {0.5f, 0.5f, 0.5f}, BodyKind::Dynamic);
  };
  h.Step(60, kStep);
  ASSERT_EQ(firstEars->Count("collision", "Floor"), 1);
  // Both balls start at the same height and reach the floor in the same step, so the second ball's
  // event is already due when the first handler destroys the floor. It has to be dropped.
  EXPECT_EQ(secondEars->Count("collision", "Floor"), 0) << "the floor was gone for the rest of that step";
  EXPECT_EQ(e.Find("Floor"), nullptr);
  (void)floor;
  EXPECT_LT(second->GetTransform().Position().y, -2.0f) << "with the floor gone it falls on";
  ASSERT_NE(spawned, nullptr);
  EXPECT_LT(spawned->GetTransform().Position().y, 0.0f) << "the spawned body simulates";
  // Second and Spawned remain. First no longer counts once it is inactive, and the floor never had
  // a body.
  EXPECT_EQ(World().BodyCount(), 2);
}

} // namespace
