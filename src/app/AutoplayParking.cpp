/*
 * Turns the car's pose and speed into pedals and steering along a fixed line of points. Each
 * Read() first moves next_ past the points reached, then either steers at the next one or, with
 * none left, stops the car. next_ never goes back, and an empty line goes straight to stopping.
 */
#include "app/AutoplayParking.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/VehicleController.h"

vehicle::DriveInput AutoplayParking::Read(vehicle::VehicleController& car, double /*dt*/) {
  vehicle::DriveInput in;
  const engine::Transform& t = car.GetTransform();
  const glm::vec3 at = t.Position();
  // Points passed: close by, or already behind the car.
  while (next_ < points_.size()) {
    glm::vec3 d = points_[next_] - at;
    d.y = 0;
    const bool last = next_ + 1 == points_.size();
    // The last point is exempt: it counts only within 0.6 m, so overshooting it does not end the
    // drive.
    const bool behind = !last && glm::dot(d, t.Forward()) < 0.0f && glm::length(d) < 4.0f;
    if (glm::length(d) > (last ? 0.6f : reachRadius) && !behind) break;
    ++next_;
  }
  const float speed = car.Speed();
  if (next_ >= points_.size()) {
    // There: stop, and hold still with the handbrake (the brake pedal at a standstill would
    // engage reverse).
    done_ = speed < 0.5f;
    if (speed > 0.5f) in.brake = 1;
    in.handbrake = 1;
    return in;
  }
  const glm::vec3 aim = points_[next_];
  const glm::vec3 local = t.InverseTransformDirection(aim - at);
  // The floor on local.z keeps the angle under a quarter turn even for a point behind. A point 1 m
  // aside and 4 m ahead gives 0.245 rad, so steer 0.45.
  const float angle = std::atan2(local.x, std::max(local.z, 0.05f));
  in.steer = std::clamp(angle / 0.55f, -1.0f, 1.0f);
  float remaining = glm::length(glm::vec3(aim.x - at.x, 0, aim.z - at.z));
  for (std::size_t i = next_ + 1; i < points_.size(); ++i) remaining += glm::length(points_[i] - points_[i - 1]);
  const float want = remaining < 6.0f ? finalSpeed : cruiseSpeed * (std::abs(in.steer) > 0.6f ? 0.7f : 1.0f);
  // At a wanted 9 km/h it accelerates below 8, brakes above 11 and coasts between, so the pedals
  // don't alternate.
  if (speed < want - 1.0f) in.throttle = std::clamp((want - speed) / 6.0f, 0.25f, 0.6f);
  else if (speed > want + 2.0f) in.brake = 0.3f;
  return in;
}
