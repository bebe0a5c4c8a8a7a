/*
 * Adds eight component types to the shared type registry, each under a string name.
 */
#include "platform/vehicle/VehicleComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/Dashboard.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/OnScreenPedal.h"
#include "platform/vehicle/OnScreenWheel.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSound.h"
#include "platform/vehicle/VehicleWheel.h"

namespace vehicle {

void RegisterVehicleComponents() {
  auto& r = engine::TypeRegistry::Instance();
  // The name is a literal separate from the class, so renaming the class leaves the registered
  // name unchanged. A new component needs a line here and its header included above.
  r.Register<VehicleController>("VehicleController");
  r.Register<VehicleWheel>("VehicleWheel");
  r.Register<ChaseCamera>("ChaseCamera");
  r.Register<VehicleSound>("VehicleSound");
  r.Register<OnScreenPedal>("OnScreenPedal");
  r.Register<OnScreenWheel>("OnScreenWheel");
  r.Register<OnScreenControls>("OnScreenControls");
  r.Register<Dashboard>("Dashboard");
}

} // namespace vehicle
