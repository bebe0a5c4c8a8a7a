#pragma once
// The built-in driver's way through a parking level: at walking pace along a line of points
// (the level's drive line) and to a stop at the last one, steering at the next point ahead.
// Only a player's pedals, steering and handbrake; it never backs up, so a line must leave
// room for the car's turning circle.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/vehicle/InputSource.h"

class AutoplayParking : public vehicle::InputSource {
public:
  explicit AutoplayParking(std::vector<glm::vec3> points) : points_(std::move(points)) {}

  float cruiseSpeed = 9.0f;  // km/h between the points
  float finalSpeed = 5.0f;   // km/h over the last few metres
  float reachRadius = 1.6f;  // metres: a point this close counts as passed

  vehicle::DriveInput Read(vehicle::VehicleController& car, double dt) override;
  // Stopped at the last point.
  bool Done() const { return done_; }
  std::size_t NextPoint() const { return next_; }

private:
  std::vector<glm::vec3> points_;
  std::size_t next_ = 0;
  bool done_ = false;
};
