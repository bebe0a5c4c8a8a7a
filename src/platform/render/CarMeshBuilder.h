#pragma once
// Car bodies lofted from a CarShape: cross-sections along the car (a rounded section for the
// lower body, with wheel arches and, on a pickup, the load bed; a narrower one for the
// glasshouse), joined into smooth surfaces and closed at the bumpers. The surface is cut into
// parts drawn with different materials: the painted shell (bare plastic and the underside in
// dark vertex colours), the windows, the doors that open, and the lamps.
//
// Library meshes name a shape and a part (assets/meshes/BodyShell_Saloon.json):
//
//   {"carShape": "Saloon", "part": "shell"}
//
// Parts: "shell" (body without the windows: the cabin is seen through the glass), "glass"
// (every window but the opening doors'), "cabin" (the glasshouse closed: roof, pillars and dark
// windows), "body" (shell and cabin in one opaque mesh, for cars nobody looks into),
// "bodyMedium" (the same, lofted less finely, for parked cars), "bodyFar" (coarser still, for
// cars some 50 m away), "bodyDistant" (a rough one with a dark block under each axle for the
// wheels, for cars over 100 m away), "caster" (the rough one's shell with its windows open and
// the blocks for the wheels: a stand-in that casts a car's shadow, a texel of the shadow map
// being coarser than the difference), "doorPanelLeft",
// "doorPanelRight", "doorWindowLeft", "doorWindowRight" (round the door's hinge, see
// CarShape::HingeX), "headLights", "tailLights", "reverseLights". Driver() gives a seated
// figure to put inside.

#include <optional>
#include <string>

#include "platform/render/CarShape.h"
#include "platform/render/Mesh.h"

namespace render {

class CarMeshBuilder {
public:
  enum class Part {
    Shell,
    Glass,
    Cabin,
    Body,
    BodyMedium,
    BodyFar,
    BodyDistant,
    Caster,
    DoorPanelLeft,
    DoorPanelRight,
    DoorWindowLeft,
    DoorWindowRight,
    HeadLights,
    TailLights,
    ReverseLights,
  };

  // The part by its name in mesh files; empty for an unknown name.
  static std::optional<Part> PartNamed(const std::string& name);
  static Mesh Build(const CarShape& shape, Part part);
  // A driver at the wheel of the shape (left seat, hands on the wheel), all in one mesh: the
  // figure the traffic's cars show through their windows. `look` picks shirt, skin and hair.
  static Mesh Driver(const CarShape& shape, int look);
};

} // namespace render
