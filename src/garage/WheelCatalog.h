#pragma once
// The wheel sets every vehicle can be fitted with, in the order the garage lists them. Entry 0
// stands for the vehicle's own wheels (its model is never fitted). One catalog for the whole
// game: the asset "Customization/WheelCatalog", loaded on first use.

#include <string>
#include <vector>

#include "garage/ChangableWheels.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class WheelCatalog : public engine::Component {
public:
  static constexpr const char* kResourcePath = "Customization/WheelCatalog";

  std::vector<ChangableWheels> wheels;

  // The catalog; null (logged) when the asset is missing or of another kind, and then the
  // next call tries again.
  static WheelCatalog* Instance();

  static void Describe(engine::TypeBuilder<WheelCatalog>& t) { t.Field("wheels", &WheelCatalog::wheels); }
};
