#pragma once
// Which colliders a ray or overlap query may report.

#include <cstdint>
#include <limits>

namespace physics {

class RigidBody;

struct QueryFilter {
  float maxDistance = std::numeric_limits<float>::infinity(); // rays only
  std::uint32_t layerMask = 0xffffffffu;                       // bit n = collider layer n
  bool includeTriggers = false;                                 // trigger volumes are skipped unless asked
  const RigidBody* ignoreBody = nullptr;                        // e.g. the car casting its own rays
};

} // namespace physics
