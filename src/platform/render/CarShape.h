#pragma once
// The outline of a car body in numbers, the way a designer's side and plan views give it: where
// the bumpers, the windscreen, the roof and the boot are, how high the bonnet and the beltline
// run, how round the corners are, where the wheels and doors sit. CarMeshBuilder lofts the
// meshes from it. Read from assets/carshapes/<Name>.json (every field optional, in metres, the
// car's own axes: +z forward, +x right, y up from the ground):
//
//   {"front": 2.22, "rear": -2.23, "width": 1.8, "floor": 0.33, "noseHeight": 0.8, ...}
//
// A field of the wrong kind is logged and keeps its default (a saloon's).

#include <string>

namespace render {

struct CarShape {
  std::string name = "Saloon";
  // Plan and side view of the lower body.
  float front = 2.22, rear = -2.23; // bumper faces
  float width = 1.8;
  float floor = 0.33;               // underside of the sills
  float noseHeight = 0.8;           // top of the bonnet at its front edge
  float cowlZ = 0.95, cowlHeight = 0.97; // foot of the windscreen
  float deckZ = -1.3, deckHeight = 1.0;  // foot of the rear window (bed front of a pickup)
  float tailHeight = 0.97;          // top of the boot at the rear edge
  float noseRound = 0.14, tailRound = 0.1; // side-view rounding of the top edges at the ends
  float underRound = 0.12;          // side-view rounding of the bumpers' lower edges
  float planRound = 0.38, planRoundRear = 0.3; // plan-view rounding of the corners
  float shoulderRound = 0.12;       // cross-section rounding where the sides meet the top
  float crown = 0.02;               // bonnet and roof rise towards the middle
  // The glasshouse.
  float roofFrontZ = 0.2, roofRearZ = -0.72, roofHeight = 1.44;
  float roofInset = 0.17;           // how much narrower the roof is than the body, each side
  float roofRound = 0.1;            // rounding of the roof's edges (section and profile)
  float bPillarZ = -0.5;            // rear edge of the pillar between the side windows
  bool bPillar = true;
  float sideGlassRearZ = -0.9;      // side windows end here (behind: the rear pillar)
  // Doors that open (both sides), hinged at their front edge: zero length means none.
  float doorFrontZ = 0.55, doorRearZ = -0.55;
  // Open load bed (pickups): from bedFrontZ back to bedRearZ, bedDepth deep, walls bedWall thick.
  float bedFrontZ = 0, bedRearZ = 0, bedDepth = 0, bedWall = 0.07;
  // Wheels: axle positions, radius and the height of the wheel centres at rest.
  float axleFront = 1.35, axleRear = -1.3, wheelRadius = 0.34, wheelHeight = 0.34;
  // Lamps: centre heights and sizes (width, height) of the lenses.
  float headLightHeight = 0.72, tailLightHeight = 0.8;
  float headLightWidth = 0.36, headLightTall = 0.11;
  float tailLightWidth = 0.36, tailLightTall = 0.11;

  bool HasDoors() const { return doorFrontZ - doorRearZ > 0.1f; }
  bool HasBed() const { return bedDepth > 0.01f && bedFrontZ - bedRearZ > 0.1f; }
  // The door hinge (left door; the right one mirrors it): the door meshes are built round it.
  float HingeX() const { return -width * 0.5f; }
  float HingeY() const { return (floor + cowlHeight) * 0.5f; }

  // Lower-body outline at `z` (between rear and front): half width, underside and top.
  float HalfWidth(float z) const;
  float Bottom(float z) const;
  float Top(float z) const;
  // The glasshouse's top at `z` (between deckZ and cowlZ).
  float Roof(float z) const;

  // The shape in assets/carshapes/<name>.json; the defaults when it is missing (logged).
  static CarShape Load(const std::string& name);
};

} // namespace render
