#pragma once
// Builds a drivable car in code from its numbers: the car object (body collider, rigid body,
// vehicle controller), four wheel nodes below it in the order front-left, front-right,
// rear-left, rear-right, and a steering-wheel node in the cabin. Scenes describe the same
// hierarchy in data; tests, benchmarks and the headless runs use this.

#include <string>

#include <glm/vec3.hpp>

#include "platform/vehicle/VehicleTuning.h"

namespace engine {
class Engine;
class Object;
} // namespace engine

namespace vehicle {

class VehicleController;

class CarBuilder {
public:
  // A car standing at `position` (on the ground) facing `headingDegrees` (0 = +z, 90 = +x).
  static VehicleController* Build(engine::Engine& engine, const VehicleTuning& tuning, const glm::vec3& position,
                                  float headingDegrees = 0, const std::string& name = "PlayerCar");
  // The same, with the numbers at a resource path ("vehicles/Saloon").
  static VehicleController* Build(engine::Engine& engine, const std::string& tuningPath, const glm::vec3& position,
                                  float headingDegrees = 0, const std::string& name = "PlayerCar");
};

} // namespace vehicle
