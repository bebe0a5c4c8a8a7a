#pragma once
// Description of one garage vehicle (on its VehicleCustomizer): what it costs, its paint
// materials and palette, whether it takes spoilers and where they mount, its number plate and
// its doors. Its PrefKey is both its ownership flag and the prefix of its customization keys.

#include <string>

#include <glm/vec3.hpp>

#include "garage/Item.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/render/TextMesh.h"

struct Vehicle : Item {
  // Shared material names (MaterialLibrary): the selected colour is written into both.
  std::string bodyMat;
  std::string spoilerMat;
  std::string bodyClrProp = "_Color";
  // Resource path of the palette offered for this vehicle (PaintCatalog).
  std::string bodyColors;
  bool applyWheelRedius = false;
  bool hasSpoiler = false;
  engine::Ref<engine::Object> spoilerContainer;
  engine::Ref<render::TextMesh> txtNumPlate;
  bool hasDoors = false;
  // Local Euler angles (degrees) of the open left door; the right one opens to the negation.
  glm::vec3 doorAxis{0.0f, 45.0f, 0.0f};
  engine::Ref<engine::Object> leftDoor;
  engine::Ref<engine::Object> rightDoor;
  float doorAnimTime = 2.0f;

  static void Describe(engine::TypeBuilder<Vehicle>& t) {
    DescribeItem(t);
    t.Field("bodyMat", &Vehicle::bodyMat)
        .Field("spoilerMat", &Vehicle::spoilerMat)
        .Field("bodyClrProp", &Vehicle::bodyClrProp)
        .Field("bodyColors", &Vehicle::bodyColors)
        .Field("applyWheelRedius", &Vehicle::applyWheelRedius)
        .Field("hasSpoiler", &Vehicle::hasSpoiler)
        .Field("spoilerContainer", &Vehicle::spoilerContainer)
        .Field("txtNumPlate", &Vehicle::txtNumPlate)
        .Field("hasDoors", &Vehicle::hasDoors)
        .Field("doorAxis", &Vehicle::doorAxis)
        .Field("leftDoor", &Vehicle::leftDoor)
        .Field("rightDoor", &Vehicle::rightDoor)
        .Field("doorAnimTime", &Vehicle::doorAnimTime);
  }
};
