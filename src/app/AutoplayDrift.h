#pragma once
// The built-in driver's way of earning drift points on an open lot: pedal down, full lock and a
// dab of the handbrake now and then, which swings the tail out and keeps the car circling near
// where it started. Only a player's pedals, steering and handbrake.

#include <glm/vec3.hpp>

#include "platform/vehicle/InputSource.h"

class AutoplayDrift : public vehicle::InputSource {
public:
  float steer = 0.25f;          // the lock it circles at
  float radius = 25.0f;         // metres from the start before it tightens the circle
  float maxSpeed = 70.0f;       // km/h it eases off above
  double handbrakeEvery = 1.5;  // seconds
  double handbrakeFor = 0.4;

  vehicle::DriveInput Read(vehicle::VehicleController& car, double dt) override;

private:
  double time_ = 0;
  glm::vec3 centre_{0.0f};
};
