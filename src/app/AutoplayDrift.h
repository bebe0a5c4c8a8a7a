#pragma once
// The built-in driver's way of earning drift points on an open lot: pedal down, full lock and a
// dab of the handbrake now and then, which swings the tail out and keeps the car circling near
// where it started. Only a player's pedals, steering and handbrake.

#include "platform/vehicle/InputSource.h"

class AutoplayDrift : public vehicle::InputSource {
public:
  vehicle::DriveInput Read(vehicle::VehicleController& car, double dt) override;

private:
  double time_ = 0;
};
