#pragma once
// Where a car's driving input comes from: the player's devices (PlayerInput), a script (tests),
// or the built-in driver (Autopilot). The car asks once per physics step, before it drives.

#include "platform/vehicle/DriveInput.h"

namespace vehicle {

class VehicleController;

class InputSource {
public:
  virtual ~InputSource() = default;
  // The input for the coming physics step of `car`, `dt` seconds long.
  virtual DriveInput Read(VehicleController& car, double dt) = 0;
};

} // namespace vehicle
