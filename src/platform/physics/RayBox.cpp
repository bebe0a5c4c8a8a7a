/*
 * Moves the ray into the box's own axes and narrows the stretch of it that lies between all three
 * pairs of faces; the face entered last gives the hit.
 */
#include "platform/physics/RayBox.h"

#include <cmath>
#include <utility>

namespace physics {

bool RayBox::Test(const btVector3& from, const btVector3& to, const btTransform& frame, const btVector3& half,
                  btScalar& fraction, btVector3& normal) {
  const btTransform inv = frame.inverse();
  const btVector3 o = inv(from);
  const btVector3 d = inv.getBasis() * (to - from);
  btScalar enter = 0, leave = 1;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to these faces: dividing would blow up, so the start must already lie between them.
    if (std::abs(d[i]) < btScalar(1e-12)) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    btScalar t0 = (-half[i] - o[i]) / d[i];
    btScalar t1 = (half[i] - o[i]) / d[i];
    btScalar s = -1;
    if (t0 > t1) {
      std::swap(t0, t1);
      s = 1;
    }
    // With half 1, start -3 and d 4, t0 is 0.5 and t1 is 1: entry at 0.5, normal -1.
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = s;
    }
    if (t1 < leave) leave = t1;
    if (enter > leave) return false;
  }
  if (axis < 0) return false; // starts inside
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = enter;
  normal = frame.getBasis() * n;
  return true;
}

} // namespace physics
