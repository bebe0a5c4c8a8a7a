#pragma once
// The rays the wheels stand on. Like the physics package's SolidRaycaster (solids only, never the
// car's own body, trigger volumes ignored), but boxes are hit exactly: Bullet's convex ray test
// misses now and then on large flat boxes such as a city's ground slab (always, on a box a few
// kilometres wide), and a wheel that loses the ground for a step makes a fast car twitch and
// wander. Boxes (alone or inside a compound) get an exact slab test here; every other shape
// goes through Bullet's own test.

#include <cstdint>

#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

class btDynamicsWorld;

namespace physics {
class RigidBody;
}

namespace vehicle {

class WheelRaycaster : public btVehicleRaycaster {
public:
  WheelRaycaster(btDynamicsWorld& world, const physics::RigidBody* ownBody, std::uint32_t layerMask = 0xffffffffu);

  // Returns the collider hit (untyped, as Bullet's interface wants) or null.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

  // Rays cast so far (benchmarks).
  std::uint64_t Casts() const { return casts_; }

private:
  btDynamicsWorld& world_;
  const physics::RigidBody* ownBody_;
  std::uint32_t layerMask_;
  std::uint64_t casts_ = 0;
};

} // namespace vehicle
