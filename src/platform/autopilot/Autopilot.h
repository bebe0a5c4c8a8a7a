#pragma once
// The built-in driver: drives a car to a target point along the city's roads using nothing but
// the pedals, the steering and the handbrake, as a player would (it is an input source; it
// never moves the car by hand). Headless runs and tests use it to play.
//
// It plans a route through the road graph (keeping to its lane, turning at crossings), follows
// it by steering at a point ahead that moves further out with speed, and drives to a speed
// profile that slows for turns and for the stop at the end. It brakes for cars ahead. When the
// car gets stuck it backs off and tries again; when that fails, or the car lies on its side or
// has left the road far behind, it presses the reset as a player would, and plans again.
//
// A module of its own above the vehicle controller and the city: the car takes any input
// source, and only this one needs the roads.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Ref.h"
#include "platform/vehicle/InputSource.h"

namespace traffic {
class City;
}

namespace autopilot {

class Autopilot : public vehicle::InputSource {
public:
  enum class State { Idle, Driving, Reversing, Arrived };

  explicit Autopilot(traffic::City* city);

  // Drives to `target` from wherever the car is (a new plan at the next step).
  void SetTarget(const glm::vec3& target);
  void Stop();
  bool HasTarget() const { return hasTarget_; }
  const glm::vec3& Target() const { return target_; }
  State GetState() const { return state_; }
  bool Arrived() const { return state_ == State::Arrived; }

  // --- Settings ------------------------------------------------------------------------------
  float cruiseSpeed = 50.0f;  // km/h, on straight road
  float arriveRadius = 4.0f;  // metres from the target counts as there
  float lateralGrip = 4.0f;   // m/s² it allows itself in turns
  float braking = 4.5f;       // m/s² it plans to slow down with
  bool avoidTraffic = true;   // brake for bodies on the way ahead

  // --- What it is doing ----------------------------------------------------------------------
  const std::vector<glm::vec3>& Path() const { return path_; }
  // Metres left along the path (the last leg straight to the target included).
  float Remaining() const;
  int Plans() const { return plans_; }
  int Reversals() const { return reversals_; }
  int Resets() const { return resets_; }
  // Turns at crossings on the current plan.
  int PlannedTurns() const { return plannedTurns_; }

  vehicle::DriveInput Read(vehicle::VehicleController& car, double dt) override;

private:
  bool Plan(const vehicle::VehicleController& car);
  // Moves the progress marker along the path; returns the distance off the path.
  float Track(const glm::vec3& position);
  glm::vec3 PointAtDistance(float s) const;
  float SpeedAtDistance(float s) const;
  void Recover(vehicle::VehicleController& car);

  engine::Ref<traffic::City> city_;
  glm::vec3 target_{0.0f};
  bool hasTarget_ = false;
  bool needPlan_ = false;
  State state_ = State::Idle;

  std::vector<glm::vec3> path_;
  std::vector<float> along_; // distance along the path to each point
  std::vector<float> speed_; // planned speed at each point (m/s)
  std::size_t index_ = 0;    // segment the car is on
  float progress_ = 0;       // metres along the path

  float steer_ = 0;
  float stuckTime_ = 0;
  float reverseTime_ = 0;
  float upsideTime_ = 0;
  int recentReversals_ = 0;
  float stuckAt_ = -1e9f; // progress where it last got stuck
  int plans_ = 0, reversals_ = 0, resets_ = 0, plannedTurns_ = 0;
};

} // namespace autopilot
