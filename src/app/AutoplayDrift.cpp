#include "app/AutoplayDrift.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/vehicle/VehicleController.h"

vehicle::DriveInput AutoplayDrift::Read(vehicle::VehicleController& car, double dt) {
  const glm::vec3 at = car.GetTransform().Position();
  if (time_ == 0) centre_ = at;
  time_ += dt;
  vehicle::DriveInput in;
  // A short run-up, then round and round with the tail out; the further from where it
  // started, the tighter the circle, so it stays on the lot.
  if (time_ < 2.0) {
    in.throttle = 1;
    return in;
  }
  const float away = std::hypot(at.x - centre_.x, at.z - centre_.z);
  in.steer = std::clamp(steer + (away - radius) / 10.0f, steer, 1.0f);
  in.throttle = car.Speed() < maxSpeed ? 1.0f : 0.3f;
  if (std::fmod(time_ - 2.0, handbrakeEvery) < handbrakeFor) in.handbrake = 1;
  return in;
}
