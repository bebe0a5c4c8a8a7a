#pragma once
// The handling numbers of one drive behaviour, applied on top of every car's own numbers
// (VehicleTuning). assets/vehicles/Handling.json holds the five presets and is the only place
// their numbers are written down: a missing or bad value is logged as an error and takes the
// neutral value below, which only stands in until the data is mended.
//
// What makes the presets feel different:
//   grip, rearGrip       tyre grip multipliers (all wheels; rear axle on top)
//   steerRate, maxSteer  how fast the wheels follow the input (full lock in 1/steerRate s) and
//                        how far they turn (degrees)
//   highSpeedSteer       share of the lock left at steerFalloffSpeed (speed-sensitive steering)
//   topSpeed, power      governed top speed (km/h) and engine force multiplier
//   brake                brake force multiplier
//   handbrakeGrip        rear grip left while the handbrake is pulled
//   powerOversteer       share of rear grip lost at full throttle (drift assist)
//   stability            yaw damping towards what the steering asks (0: none, 1: strong)
//   tractionControl      how much engine force is taken away while driven wheels spin
//   driftAssist          holds a slide: counter-yaw beyond maxDriftAngle, steering help
//   rearDriveShare       share of engine force on the rear axle (< 0: the car's own layout)
//   downforce            newtons per (m/s)², pressing the car down at speed

#include <string>

#include <nlohmann/json.hpp>

#include "platform/vehicle/DriveBehavior.h"

namespace vehicle {

struct HandlingPreset {
  DriveBehavior behavior = DriveBehavior::Fun;
  float grip = 1.5f;
  float rearGrip = 1.0f;
  float steerRate = 4.0f;
  float maxSteer = 34.0f;
  float highSpeedSteer = 0.35f;
  float steerFalloffSpeed = 110.0f;
  float topSpeed = 190.0f;
  float power = 1.2f;
  float brake = 1.1f;
  float handbrakeGrip = 0.5f;
  float powerOversteer = 0.0f;
  float stability = 0.8f;
  float tractionControl = 1.0f;
  float driftAssist = 0.0f;
  float maxDriftAngle = 40.0f;
  float rearDriveShare = -1.0f;
  float downforce = 0.6f;

  // The preset of `behavior` from its `record`, every field required; problems are logged as
  // errors "<where>.<field> ...".
  static HandlingPreset Read(DriveBehavior behavior, const nlohmann::json& record, const std::string& where);
  nlohmann::json ToJson() const;
};

} // namespace vehicle
