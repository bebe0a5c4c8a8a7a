#pragma once
// Registers the vehicle package's components with the scene loader: VehicleController,
// VehicleWheel, ChaseCamera. Safe to call more than once.

namespace vehicle {

void RegisterVehicleComponents();

} // namespace vehicle
