#pragma once
// The exact ray test against a box: Bullet's own ray test against convex shapes loses precision
// on very large boxes (the city's ground slab is kilometres wide) and misses them, so boxes are
// tested here instead, by world queries and by the vehicle's wheel rays alike.

#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace physics {

class RayBox {
public:
  // The ray from `from` to `to` against a box of half extents `half` placed at `frame`: the entry
  // fraction (0..1) and the outward normal there. A ray that starts inside or misses gives false.
  static bool Test(const btVector3& from, const btVector3& to, const btTransform& frame, const btVector3& half,
                   btScalar& fraction, btVector3& normal);
};

} // namespace physics
