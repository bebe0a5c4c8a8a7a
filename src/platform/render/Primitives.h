#pragma once
// The procedural shapes every drawn thing is made of, each one unit across and centred on the
// origin (scale the object to size them):
//   Box      1 x 1 x 1, texture 0..1 on every face
//   Cylinder radius 0.5, height 1 along y, with caps
//   Plane    1 x 1 on the ground (x, z), facing up
//   Ramp     a wedge in the unit box: flat at -z, full height at +z (drive up it along +z)
//   Wheel    radius 0.5, width 1 along x (the axle); a tyre with rounded shoulders, a light rim
//            dished in to its hub on both faces
//   Sphere   radius 0.5, in latitude bands (smoke puffs and other round things)
// and a few made of them: CarBody (1 x 1 x 1 overall: body, cabin, dark windows, lights)
// and Building (a block with window bands).

#include <memory>

#include "platform/render/Mesh.h"

namespace render {

class Primitives {
public:
  static Mesh Box();
  static Mesh Cylinder(int segments = 24);
  static Mesh Plane();
  static Mesh Ramp();
  static Mesh Wheel(int segments = 14);
  static Mesh Sphere(int rings = 6, int segments = 12);
  static Mesh CarBody();
  static Mesh Building(int floors = 6);
};

} // namespace render
