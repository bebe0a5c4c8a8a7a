/*
 * Answers Bullet's wheel rays through PhysicsWorld::Raycast, with a filter fixed at construction.
 */
#include "platform/physics/SolidRaycaster.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

SolidRaycaster::SolidRaycaster(PhysicsWorld& world, const RigidBody* ownBody, std::uint32_t layerMask) : world_(world) {
  filter_.ignoreBody = ownBody;
  filter_.layerMask = layerMask;
  filter_.includeTriggers = false;
}

void* SolidRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  const btVector3 along = to - from;
  const btScalar length = along.length();
  // A ray without length has no direction, and the fraction below divides by the length.
  if (length <= 0) return nullptr;
  QueryFilter filter = filter_;
  // Set on a copy, leaving the shared filter_ unchanged between casts.
  filter.maxDistance = length;
  const auto hit = world_.Raycast(ToGlm(from), ToGlm(along), filter);
  if (!hit) return nullptr;
  result.m_hitPointInWorld = ToBullet(hit->point);
  result.m_hitNormalInWorld = ToBullet(hit->normal);
  // A hit at 0.5 on a ray of length 2 gives 0.25.
  result.m_distFraction = hit->distance / length;
  return hit->collider;
}

} // namespace physics
