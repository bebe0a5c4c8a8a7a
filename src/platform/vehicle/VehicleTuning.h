#pragma once
// The handling numbers of one car (assets/vehicles/<Name>.json, loaded by resource path such as
// "vehicles/Saloon"). Missing values take the defaults below (a mid-size rear-driven saloon);
// bad values are logged and take them too. The handling preset of the drive behaviour scales
// some of these (power, brakes, grip) when the car drives.
//
// Units: kilograms, metres, newtons, watts, litres, seconds. Positions are in the car's own
// axes (+x right, +y up, +z forward), from the car's origin on the ground.

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace vehicle {

enum class DriveLayout { Front, Rear, All };

struct VehicleTuning {
  std::string name = "Saloon";

  // Body.
  float mass = 1350;
  glm::vec3 centerOfMass{0.0f, 0.35f, 0.1f}; // low: the car must not tip over in normal turns
  glm::vec3 bodySize{1.8f, 1.0f, 4.4f};
  glm::vec3 bodyCenter{0.0f, 0.85f, 0.0f};
  float bodyFriction = 0.3f;

  // Engine and brakes.
  float enginePower = 110000;  // W: force falls off as power / speed past the grip-limited start
  float maxDriveForce = 6000;  // N at the wheels, at low speed
  float reverseTopSpeed = 30;  // km/h
  float brakeForce = 13000;    // N, all four wheels together
  float handbrakeForce = 7000; // N, rear wheels together
  float frontBrakeShare = 0.6f;
  DriveLayout drive = DriveLayout::Rear;

  // Resistance: air drag 1/2 ρ Cd A v² and rolling resistance Crr m g.
  float dragCoefficient = 0.32f;
  float frontalArea = 2.2f;
  float rollingResistance = 0.013f;
  float engineBraking = 700; // N, rolling in gear with the throttle released (or a dead engine)

  // Wheels and suspension (Bullet's raycast vehicle: stiffness and damping per unit of mass).
  float wheelRadius = 0.34f;
  float suspensionDistance = 0.2f; // rest length of the suspension
  float suspensionStiffness = 28;
  float dampingCompression = 2.6f;
  float dampingRelaxation = 3.6f;
  float rollInfluence = 0.2f;
  float tyreGrip = 1.0f;
  float frontAxle = 1.35f; // z of the front wheels
  float rearAxle = -1.3f;  // z of the rear wheels
  float track = 1.56f;     // distance between left and right wheels

  // Fuel.
  float tankCapacity = 40;     // litres
  float idleConsumption = 0.002f;  // l/s with the engine running
  float throttleConsumption = 0.08f; // l/s at full throttle
  float distanceConsumption = 0.1f;  // l/km

  // Damage from collision impulses (N·s): below the threshold nothing, `fullDamageImpulse`
  // above it wrecks the car (damage 1). Damage takes up to `damagePowerLoss` of the power.
  float damageThreshold = 4000;
  float fullDamageImpulse = 60000;
  float damagePowerLoss = 0.4f;

  // Presentation.
  float steeringWheelTurn = 270; // degrees the steering wheel turns at full input
  float cameraDistance = 6.0f;
  float cameraHeight = 2.2f;

  static VehicleTuning Read(const nlohmann::json& record, const std::string& where);
  // The car at `resourcePath`; the defaults when the file is missing (one warning line).
  static VehicleTuning Load(const std::string& resourcePath);
  nlohmann::json ToJson() const;
};

} // namespace vehicle
