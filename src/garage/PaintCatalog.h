#pragma once
// A palette of paint colours (body colours, rim colours), an asset under "Customization" that
// vehicles name by resource path; several vehicles may share one. Loaded on first use and kept
// while the engine lives.

#include <string>
#include <vector>

#include "garage/VehicleColor.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class PaintCatalog : public engine::Component {
public:
  std::vector<VehicleColor> colors;

  // The palette at `resourcePath` ("Customization/BodyPaint"); null (logged) when missing.
  static PaintCatalog* Find(const std::string& resourcePath);

  static void Describe(engine::TypeBuilder<PaintCatalog>& t) { t.Field("colors", &PaintCatalog::colors); }
};
