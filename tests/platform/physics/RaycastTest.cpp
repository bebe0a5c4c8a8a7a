// Ray and overlap queries: the nearest solid by default, trigger volumes only when asked, layer
// masks, a maximum distance, a body left out (a car's own rays); hits name the collider, its
// object and body, the point, the normal and the distance.

#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Object.h"
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/SolidRaycaster.h"
#include "support/PlatformEngine.h"

using namespace physics_test;
using engine::Object;
using physics::QueryFilter;

namespace {

// The pad is a trigger with its top at y 1.5, above ground whose top is at y 0. The wall spans x
// 4.5 to 5.5 on layer 3. Behind it the car's parts start at x 9.5, with a gap between them from z
// -0.5 to 0.5.
struct RayScene : ::testing::Test {
  testsupport::PlatformEngine h;
  Object* car = nullptr;
  RayScene() {
    engine::Engine& e = h.engine();
    MakeBox(e, "Ground", {0, -0.5f, 0}, {40, 1, 40});
    MakeBox(e, "Pad", {0, 1, 0}, {2, 1, 2}, BodyKind::None, true);
    MakeBox(e, "Wall", {5, 1, -1}, {1, 2, 3})->GetComponent<physics::BoxCollider>()->SetLayer(3);
    // A body made of two child colliders.
    car = e.CreateObject("Car");
    car->GetTransform().SetPosition({10, 1, 0});
    car->AddComponent<physics::RigidBody>()->SetKinematic(true);
    for (float z : {-1.0f, 1.0f}) {
      Object* part = MakeBox(e, z < 0 ? "Left" : "Right", {10, 1, z}, {1, 1, 1});
      // The parts have no RigidBody of their own, so their colliders belong to the body of the car
      // above them. Queries report that body for a hit on either part.
      part->GetTransform().SetParent(&car->GetTransform());
    }
    h.Step(1, kStep);
  }
};

struct RayCase {
  const char* name;
  glm::vec3 origin, direction;
  QueryFilter filter;
  const char* expect; // object name, or "" for no hit
  float distance;
  glm::vec3 normal;
};

QueryFilter Filter(float maxDistance, std::uint32_t mask, bool triggers) {
  QueryFilter f;
  f.maxDistance = maxDistance;
  f.layerMask = mask;
  f.includeTriggers = triggers;
  return f;
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// All layers except layer 3, the one the wall is on.
constexpr std::uint32_t kNotWall = ~(1u << 3);

TEST_F(RayScene, QueriesFollowTheirFilter) {
  QueryFilter notOwn = Filter(kInf, kNotWall, false);
  // Leaving out the body leaves out both child colliders at once. With the wall masked too, the
  // sideways ray has nothing left to hit.
  notOwn.ignoreBody = car->GetComponent<physics::RigidBody>();
  // Distances follow from the scene: from y 5 down to the pad is 5 - 1.5 = 3.5 and to the ground
  // 5, so a reach of 4.9 just misses. Sideways the wall is at 5 - 0.5 = 4.5 and the left part at
  // 10 - 0.5 = 9.5. The direction (0, -2, 0) shows that its length must not scale the distance.
  const RayCase cases[] = {
      {"down skips the trigger pad", {0, 5, 0}, {0, -1, 0}, {}, "Ground", 5.0f, {0, 1, 0}},
      {"down with triggers", {0, 5, 0}, {0, -2, 0}, Filter(kInf, ~0u, true), "Pad", 3.5f, {0, 1, 0}},
      {"too short", {0, 5, 0}, {0, -1, 0}, Filter(4.9f, ~0u, false), "", 0, {}},
      {"sideways meets the wall", {0, 1, -1}, {1, 0, 0}, {}, "Wall", 4.5f, {-1, 0, 0}},
      {"wall layer masked out", {0, 1, -1}, {1, 0, 0}, Filter(kInf, kNotWall, false), "Left", 9.5f, {-1, 0, 0}},
      {"the car's own parts left out", {0, 1, -1}, {1, 0, 0}, notOwn, "", 0, {}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto hit = World().Raycast(c.origin, c.direction, c.filter);
    if (std::string(c.expect).empty()) {
      EXPECT_FALSE(hit);
      continue;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->Name(), c.expect);
    EXPECT_EQ(&hit->collider->GetObject(), hit->object);
    // This also holds for the ground and the wall, where both sides are null.
    EXPECT_EQ(hit->body, hit->collider->AttachedBody());
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    // Normalizes the direction first, since the distance is in world units whatever the length of
    // the direction passed in.
    EXPECT_NEAR(glm::length(hit->point - (c.origin + glm::normalize(c.direction) * c.distance)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(hit->normal, c.normal), 1.0f, 1e-3f);
  }
  EXPECT_EQ(World().Raycast({0, 1, -1}, {1, 0, 0}, Filter(kInf, kNotWall, false))->body,
            car->GetComponent<physics::RigidBody>());
}

TEST_F(RayScene, AllHitsNearestFirstAndOverlaps) {
  const auto all = World().RaycastAll({0, 5, 0}, {0, -1, 0}, Filter(kInf, ~0u, true));
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].object->Name(), "Pad");
  EXPECT_EQ(all[1].object->Name(), "Ground");

  // The sphere reaches z -1 to 1 and so cuts into both parts, which begin at z -0.5 and 0.5. Its
  // lowest point is y 0.3, which keeps the ground out of the result.
  const auto near = World().OverlapSphere({10, 1.3f, 0}, 1.0f);
  ASSERT_EQ(near.size(), 2u);
  EXPECT_EQ(near[0]->GetObject().Name(), "Left");
  EXPECT_EQ(near[1]->GetObject().Name(), "Right");
  // This sphere lies inside the pad, which is a trigger: it is found only when the filter asks for
  // triggers.
  EXPECT_EQ(World().OverlapSphere({0, 1, 0}, 0.5f).size(), 0u);
  EXPECT_EQ(World().OverlapSphere({0, 1, 0}, 0.5f, Filter(kInf, ~0u, true)).size(), 1u);
}

TEST_F(RayScene, TheWheelRaycasterStandsOnGroundNotOnTriggers) {
  physics::SolidRaycaster wheels(World(), car->GetComponent<physics::RigidBody>());
  btVehicleRaycaster::btVehicleRaycasterResult result;
  // castRay takes a start and an end point, not a direction. The ray is 4 m long from y 3 to y -1
  // and meets the ground after 3 m, hence the fraction 0.75. The trigger pad on the way is passed
  // over.
  void* hit = wheels.castRay(btVector3(0, 3, 0), btVector3(0, -1, 0), result);
  ASSERT_NE(hit, nullptr);
  // The raycaster hands its hit back as an untyped pointer to a Collider, so the cast must name
  // exactly that type.
  EXPECT_EQ(static_cast<physics::Collider*>(hit)->GetObject().Name(), "Ground");
  EXPECT_NEAR(result.m_hitPointInWorld.y(), 0.0f, 1e-3f);
  EXPECT_NEAR(result.m_distFraction, 0.75f, 1e-3f);
  // The ray runs down through the left part and ends at y 0.5, above the ground, so the car's own
  // collider is the only thing it could hit.
  EXPECT_EQ(wheels.castRay(btVector3(10, 3, -1), btVector3(10, 0.5f, -1), result), nullptr) << "not its own body";
}

TEST_F(RayScene, HiddenCollidersAreNotHit) {
  // No step runs between hiding the ground and the ray, so the change must take effect at once.
  // The pad below the ray does not count, as the default filter skips triggers.
  h->Find("Ground")->SetActive(false);
  EXPECT_FALSE(World().Raycast({0, 5, 0}, {0, -1, 0}));
}

} // namespace

namespace {

// Rays onto very large boxes (the city's ground slab) from a little above them: every one must
// land, wherever it starts and however far it may reach.
TEST(LargeBoxRays, EveryRayDownOntoAHugeSlabHits) {
  testsupport::PlatformEngine h;
  // The slab's top is at y -1 + 1 = 0 and it reaches 1500 out from the middle, so every ray below
  // starts over it, 0.8 above the surface.
  physics_test::MakeBox(h.engine(), "Ground", {0, -1, 0}, {3000, 2, 3000});
  physics::PhysicsWorld* world = physics::PhysicsWorld::Current();
  ASSERT_NE(world, nullptr);
  int misses = 0;
  // 17 positions along each axis and two reaches make 578 rays. The reaches of 2 and 100000 are
  // both longer than 0.8, so neither is a reason to miss.
  for (float x = -1400; x <= 1400; x += 175)
    for (float z = -1400; z <= 1400; z += 175)
      for (float reach : {2.0f, 1e5f}) {
        physics::QueryFilter f;
        f.maxDistance = reach;
        const auto hit = world->Raycast({x, 0.8f, z}, {0, -1, 0}, f);
        // A hit more than 1 mm off the surface counts as a miss too, so loss of precision on the
        // huge box does not go unnoticed.
        if (!hit || std::abs(hit->point.y) > 1e-3f) ++misses;
      }
  EXPECT_EQ(misses, 0);
}

} // namespace
