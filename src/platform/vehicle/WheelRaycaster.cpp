/*
 * Finds the nearest solid under a wheel when Bullet's vehicle asks through castRay. ClosestSolid
 * gathers candidates from two sources during one rayTest: exact box hits, found while Bullet is
 * still choosing objects in needsCollision, and hits from Bullet's own shape tests in
 * addSingleResult. Both go through Offer, and castRay turns the winner into Bullet's result.
 */
#include "platform/vehicle/WheelRaycaster.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/QueryFilter.h"

namespace vehicle {
namespace {

// The hit fields are mutable because needsCollision is const in Bullet's interface, yet box hits
// are recorded from inside it.
struct ClosestSolid : btCollisionWorld::RayResultCallback {
  const physics::QueryFilter& filter;
  btVector3 from, to;
  mutable physics::Collider* collider = nullptr;
  mutable btVector3 normal{0, 1, 0};
  mutable btScalar best = 1;

  ClosestSolid(const physics::QueryFilter& f, const btVector3& a, const btVector3& b) : filter(f), from(a), to(b) {
    m_collisionFilterGroup = physics::PhysicsWorld::kGroupQuery;
    m_collisionFilterMask = physics::PhysicsWorld::kSolidGroups;
  }

  void Offer(btScalar fraction, const btVector3& n, physics::Collider* c) const {
    // best starts at 1, so a hit exactly at the ray's end does not count, and on a tie the first
    // one stays.
    if (fraction >= best) return;
    best = fraction;
    normal = n;
    collider = c;
  }

  // Boxes are tested exactly by the world, and kept from Bullet's own test.
  bool TestBoxes(const btCollisionObject* o) const {
    return physics::PhysicsWorld::RayTestBoxes(o, from, to, filter,
                                               [this](btScalar f, physics::Collider* c, const btVector3& n) { Offer(f, n, c); });
  }

  // False does not always mean a miss: it also keeps an object whose boxes were already tested
  // from being tested twice. The car's own body is dropped before its boxes are tried.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const physics::RigidBody* body = physics::PhysicsWorld::BodyOf(o);
    if (filter.ignoreBody && body == filter.ignoreBody) return false;
    if (!body && !physics::PhysicsWorld::ColliderOf(o)) return false; // not one of ours
    return !TestBoxes(o);
  }

  // m_closestHitFraction is returned unchanged, so Bullet never shortens the ray. A refused
  // collider, such as a trigger, therefore cannot hide the ground behind it; Offer does the
  // choosing.
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    physics::Collider* c = physics::PhysicsWorld::ColliderOf(r.m_collisionObject, child);
    if (!c || !physics::PhysicsWorld::Accepts(filter, *c)) return m_closestHitFraction;
    const btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Offer(r.m_hitFraction, n, c);
    return m_closestHitFraction;
  }
};

} // namespace

WheelRaycaster::WheelRaycaster(btDynamicsWorld& world, const physics::RigidBody* ownBody, std::uint32_t layerMask)
    : world_(world), ownBody_(ownBody), layerMask_(layerMask) {}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  ++casts_;
  physics::QueryFilter filter;
  filter.ignoreBody = ownBody_;
  filter.layerMask = layerMask_;
  filter.includeTriggers = false;
  ClosestSolid ray(filter, from, to);
  world_.rayTest(from, to, ray);
  if (!ray.collider) return nullptr;
  // The fraction runs along the ray: 0.5 puts the contact halfway between from and to.
  result.m_hitPointInWorld = from.lerp(to, ray.best);
  result.m_hitNormalInWorld = ray.normal.normalized();
  result.m_distFraction = ray.best;
  return ray.collider;
}

} // namespace vehicle
