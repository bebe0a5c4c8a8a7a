#pragma once
// The street furniture of the city as meshes, each made once and shared by every renderer that
// draws one (so all lamps go out in one instanced draw): street lamps, trees, traffic lights
// showing green or red (the lit lens brighter than light alone makes it), benches, bins, and
// parked cars in several paints: the game's own car bodies, lofted less finely by the car mesh
// builder, each paint on one of the five shapes.
//
// A metre a unit; every prop stands on y = 0 at its foot and faces +z: the lamp's arm, the
// traffic light's lenses and the bench's seat point that way, and a car's nose. Plain vertex
// colours, no picture.

#include <memory>

#include <glm/vec3.hpp>

#include "platform/render/Mesh.h"

namespace traffic {

class StreetProps {
public:
  // ParkedCar: the lofted body; ParkedCarFar: the same car as a few boxes, for blocks further
  // off than kParkedCarNear metres (a fifteenth of the triangles).
  // LampFar, LightGoFar, LightStopFar: the lamp and the traffic lights for blocks further off
  // than kFurnitureNear metres, where a pole is a pixel or two wide: four-sided poles, no
  // visors, lenses as their faces alone (two thirds of the lamp's triangles, a third of the light's).
  enum class Kind {
    Lamp,
    Tree,
    LightGo,
    LightStop,
    Bench,
    Bin,
    LampFar,
    LightGoFar,
    LightStopFar,
    ParkedCar,
    ParkedCarFar,
    Count
  };
  static constexpr float kParkedCarNear = 35.0f;
  static constexpr float kFurnitureNear = 50.0f;
  // The kind a block further off shows for `kind` (the kind itself where it has no far look).
  static Kind Far(Kind kind);
  // Parked cars come in this many paints, a mesh each.
  static constexpr int kPaints = 9;

  // The shared mesh of a kind (made on first ask); parked cars (both kinds) by paint.
  static const std::shared_ptr<render::Mesh>& Get(Kind kind, int paint = 0);
  static render::Mesh Make(Kind kind, int paint = 0);
};

} // namespace traffic
