#pragma once
// What the garage's customizer and the driving scene's modification do alike to a vehicle:
// measure a model, show or hide a wheel's own mesh, fit catalog wheel copies on the wheel
// nodes, paint a shared material, and say when the vehicle controller is missing.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace vehicle {
class VehicleController;
}

class VehicleParts {
public:
  // The greatest of the x, y and z half-extents of the world-space bounds of every mesh
  // renderer in `object` and below it (0 when there are none).
  static float LargestHalfExtent(engine::Object& object);
  // Enables or disables the first mesh renderer in `object` or below it.
  static void SetFirstRendererEnabled(engine::Object& object, bool enabled);

  // The vehicle's own wheels back: each physics radius from its own model, own meshes shown,
  // brake parts shown.
  static void FitOwnWheels(vehicle::VehicleController& car, const std::vector<engine::Ref<engine::Object>>& defaultWheels,
                           const std::vector<engine::Ref<engine::Object>>& defaultBreaks);
  // Own meshes and brake parts hidden and one copy of `model` on every wheel node (mirrored in x
  // on the right side, scaled by `wheelsScale`); with `applyRadius` each physics radius follows
  // its copy. Returns the copies.
  static std::vector<engine::Object*> FitCatalogWheels(vehicle::VehicleController& car, engine::Object& model,
                                                       const std::vector<engine::Ref<engine::Object>>& defaultWheels,
                                                       const std::vector<engine::Ref<engine::Object>>& defaultBreaks,
                                                       float wheelsScale, bool applyRadius);

  // Sets colour `property` on the shared material named `material` (nothing when unnamed).
  static void Paint(const std::string& material, const std::string& property, glm::vec4 color);

  // "Vehicle is missing!" in the log when there is no controller.
  static bool CheckVehicle(const vehicle::VehicleController* car);
};
