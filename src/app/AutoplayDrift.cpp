#include "app/AutoplayDrift.h"

#include <cmath>

#include "platform/vehicle/VehicleController.h"

vehicle::DriveInput AutoplayDrift::Read(vehicle::VehicleController& car, double dt) {
  time_ += dt;
  vehicle::DriveInput in;
  // A short run-up, then round and round with the tail out.
  if (time_ < 1.5) {
    in.throttle = 1;
    return in;
  }
  in.steer = 1;
  in.throttle = car.Speed() < 45.0f ? 1.0f : 0.6f;
  const double phase = std::fmod(time_ - 1.5, 2.0);
  if (phase < 0.3) in.handbrake = 1;
  return in;
}
