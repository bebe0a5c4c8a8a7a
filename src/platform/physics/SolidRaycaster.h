#pragma once
// The wheel raycaster of a raycast vehicle: Bullet's own one takes the closest hit, trigger
// volumes included, so a car on a thin trigger pad would lose its wheels' contact. This one
// goes through the world's query filter: solids only, never the car's own body.

#include <cstdint>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include "platform/physics/QueryFilter.h"

namespace physics {

class PhysicsWorld;
class RigidBody;

class SolidRaycaster : public btVehicleRaycaster {
public:
  SolidRaycaster(PhysicsWorld& world, const RigidBody* ownBody, std::uint32_t layerMask = 0xffffffffu);

  // Returns the hit collider (as Bullet's interface wants it, untyped) or null.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
  PhysicsWorld& world_;
  QueryFilter filter_;
};

} // namespace physics
