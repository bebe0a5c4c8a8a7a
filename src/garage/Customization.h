#pragma once
// Description of one vehicle of the driving scene (on its Modification): the key prefix it
// reads its customization under (the same string as its garage twin's PrefKey), its paint and
// rim materials and palettes, its spoiler mount and its number plate. Never bought itself.

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/TextMesh.h"

struct Customization {
  std::string PrefKey;
  std::string bodyMat;
  std::string rimMat;
  std::string spoilerMat;
  std::string bodyClrProp = "_Color";
  std::string rimClrProp = "_Color";
  // Resource paths of the palettes colour indices refer to (PaintCatalog).
  std::string bodyColors;
  std::string rimColor;
  bool applyWheelRedius = false;
  engine::Ref<engine::Object> spoilerContainer;
  engine::Ref<render::TextMesh> txtNumPlate;

  static void Describe(engine::TypeBuilder<Customization>& t) {
    t.Field("PrefKey", &Customization::PrefKey)
        .Field("bodyMat", &Customization::bodyMat)
        .Field("rimMat", &Customization::rimMat)
        .Field("spoilerMat", &Customization::spoilerMat)
        .Field("bodyClrProp", &Customization::bodyClrProp)
        .Field("rimClrProp", &Customization::rimClrProp)
        .Field("bodyColors", &Customization::bodyColors)
        .Field("rimColor", &Customization::rimColor)
        .Field("applyWheelRedius", &Customization::applyWheelRedius)
        .Field("spoilerContainer", &Customization::spoilerContainer)
        .Field("txtNumPlate", &Customization::txtNumPlate);
  }
};
