#pragma once
// Registers the vehicle package's components with the scene loader: VehicleController,
// VehicleWheel, ChaseCamera, VehicleSound, OnScreenPedal, OnScreenWheel, OnScreenControls,
// Dashboard. Safe to call more than once.

namespace vehicle {

void RegisterVehicleComponents();

} // namespace vehicle
