#include "platform/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/City.h"
#include "platform/traffic/Route.h"
#include "platform/vehicle/VehicleController.h"

namespace autopilot {

using vehicle::DriveInput;
using vehicle::VehicleController;

namespace {

constexpr float kToKmh = 3.6f;
constexpr float kSpacing = 2.0f;      // metres between path points
constexpr float kReplanOffPath = 12;  // metres off the path: plan again
constexpr float kResetOffPath = 40;   // metres off the path: reset and plan again
constexpr float kStuckTime = 2.5f;    // seconds pressing on without moving
constexpr float kReverseTime = 1.8f;  // seconds backing off
constexpr float kUpsideTime = 1.5f;   // seconds on its side or roof before a reset

float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

Autopilot::Autopilot(traffic::City* city) : city_(city) {}

void Autopilot::SetTarget(const glm::vec3& target) {
  target_ = target;
  hasTarget_ = true;
  needPlan_ = true;
  state_ = State::Driving;
}

void Autopilot::Stop() {
  hasTarget_ = false;
  state_ = State::Idle;
  path_.clear();
}

float Autopilot::Remaining() const {
  if (path_.empty()) return 0;
  return std::max(0.0f, along_.back() - progress_);
}

bool Autopilot::Plan(const VehicleController& car) {
  needPlan_ = false;
  ++plans_;
  path_.clear();
  along_.clear();
  speed_.clear();
  index_ = 0;
  progress_ = 0;
  stuckAt_ = std::min(stuckAt_, 0.0f);
  plannedTurns_ = 0;
  const engine::Transform& t = car.GetTransform();
  const glm::vec3 from = t.Position();
  if (traffic::City* city = city_.Get(); city && city->Ready()) {
    const traffic::RoadGraph& graph = city->Graph();
    const traffic::Route route = graph.FindRoute(from, target_, t.Forward());
    if (route.Found()) {
      path_ = route.Polyline(graph, kSpacing);
      plannedTurns_ = route.TurnCount(graph);
    }
  }
  // Onto the road from where the car stands, and off it at the end straight to the target.
  if (path_.empty() || Flat(path_.front(), from) > 1.0f) path_.insert(path_.begin(), from);
  if (Flat(path_.back(), target_) > 1.0f) path_.push_back(target_);
  for (glm::vec3& p : path_) p.y = 0;

  along_.assign(path_.size(), 0.0f);
  for (std::size_t i = 1; i < path_.size(); ++i) along_[i] = along_[i - 1] + glm::length(path_[i] - path_[i - 1]);
  // Speed from the bends: v² = a / curvature, curvature from the turn at each point.
  const float cruise = cruiseSpeed / kToKmh;
  speed_.assign(path_.size(), cruise);
  for (std::size_t i = 1; i + 1 < path_.size(); ++i) {
    const glm::vec3 a = path_[i] - path_[i - 1], b = path_[i + 1] - path_[i];
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-3f || lb < 1e-3f) continue;
    const float angle = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f));
    const float curvature = angle / (0.5f * (la + lb));
    if (curvature > 1e-4f) speed_[i] = std::min(cruise, std::sqrt(lateralGrip / curvature));
  }
  speed_.back() = 0;
  // Early enough to brake for what comes.
  for (std::size_t i = path_.size() - 1; i-- > 0;)
    speed_[i] = std::min(speed_[i], std::sqrt(speed_[i + 1] * speed_[i + 1] + 2 * braking * (along_[i + 1] - along_[i])));
  return true;
}

float Autopilot::Track(const glm::vec3& position) {
  if (path_.size() < 2) return 0;
  // Search a little way on from the segment the car was on, so a loop in the path or a
  // crossing passed twice never makes the marker jump.
  float bestDistance = 1e9f;
  std::size_t best = index_;
  float bestAlong = progress_;
  const std::size_t last = std::min(path_.size() - 1, index_ + 25);
  for (std::size_t i = index_; i < last; ++i) {
    glm::vec3 a = path_[i], b = path_[i + 1];
    glm::vec3 p = position;
    a.y = b.y = p.y = 0;
    const glm::vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float u = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(p - (a + ab * u));
    if (d < bestDistance - 1e-4f) {
      bestDistance = d;
      best = i;
      bestAlong = along_[i] + u * std::sqrt(len2);
    }
  }
  index_ = best;
  progress_ = std::max(progress_, bestAlong);
  return bestDistance;
}

glm::vec3 Autopilot::PointAtDistance(float s) const {
  if (path_.empty()) return target_;
  if (s >= along_.back()) return path_.back();
  const auto it = std::upper_bound(along_.begin(), along_.end(), s);
  const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - along_.begin()));
  const float span = along_[i] - along_[i - 1];
  const float u = span > 0 ? (s - along_[i - 1]) / span : 0.0f;
  return path_[i - 1] + (path_[i] - path_[i - 1]) * u;
}

float Autopilot::SpeedAtDistance(float s) const {
  if (path_.empty()) return 0;
  if (s >= along_.back()) return 0;
  const auto it = std::upper_bound(along_.begin(), along_.end(), s);
  const std::size_t i = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, it - along_.begin()));
  const float span = along_[i] - along_[i - 1];
  const float u = span > 0 ? (s - along_[i - 1]) / span : 0.0f;
  return speed_[i - 1] + (speed_[i] - speed_[i - 1]) * u;
}

void Autopilot::Recover(VehicleController& car) {
  car.ManualReset();
  ++resets_;
  recentReversals_ = 0;
  stuckAt_ = -1e9f;
  stuckTime_ = upsideTime_ = 0;
  needPlan_ = true;
  state_ = State::Driving;
  engine::Log::Debug("autopilot: reset the car and planned again");
}

DriveInput Autopilot::Read(VehicleController& car, double dt) {
  const float step = static_cast<float>(dt);
  if (!hasTarget_) return {};
  const engine::Transform& t = car.GetTransform();
  const glm::vec3 position = t.Position();
  const float forwardSpeed = car.ForwardSpeed() / kToKmh;

  if (Flat(position, target_) <= arriveRadius) state_ = State::Arrived;
  if (state_ == State::Arrived) {
    // Stop and stay: brake while rolling, then let the car's own hold keep it there (a brake
    // held at a standstill would engage reverse).
    return {0, std::abs(forwardSpeed) > 0.5f ? 1.0f : 0.0f, 0, 0};
  }
  if (needPlan_) Plan(car);

  // On its side or roof: reset as a player would.
  if (t.Up().y < 0.3f) upsideTime_ += step;
  else upsideTime_ = 0;
  if (upsideTime_ > kUpsideTime) {
    Recover(car);
    return {};
  }

  const float off = Track(position);
  if (off > kResetOffPath) {
    Recover(car);
    return {};
  }
  if (off > kReplanOffPath && state_ == State::Driving) {
    Plan(car);
    Track(position);
  }

  if (state_ == State::Reversing) {
    reverseTime_ -= step;
    if (reverseTime_ <= 0) state_ = State::Driving;
    // Backing off with the wheels turned the other way swings the nose towards the road.
    return {0, 1, -steer_, 0};
  }

  // Steering: chase a point ahead on the path (pure pursuit).
  const float speed = std::abs(forwardSpeed);
  const float lookAhead = std::clamp(3.5f + 0.45f * speed, 4.5f, 16.0f);
  const glm::vec3 aim = PointAtDistance(progress_ + lookAhead);
  const glm::vec3 local = t.InverseTransformPoint(glm::vec3(aim.x, position.y, aim.z));
  const float d2 = std::max(1.0f, local.x * local.x + local.z * local.z);
  float wheelAngle = glm::degrees(std::atan(car.Wheelbase() * 2.0f * local.x / d2));
  if (local.z < 0) wheelAngle = local.x >= 0 ? 90.0f : -90.0f; // behind: full lock
  const float lock = std::max(1.0f, car.SteerLock());
  steer_ = std::clamp(wheelAngle / lock, -1.0f, 1.0f);

  // Speed: the plan a little ahead of the car, slower for traffic ahead.
  float wanted = std::min(SpeedAtDistance(progress_ + 1.5f), SpeedAtDistance(progress_));
  wanted = std::min(wanted, std::sqrt(2 * braking * std::max(0.0f, Flat(position, target_) - arriveRadius * 0.5f)));
  if (std::abs(steer_) > 0.8f) wanted = std::min(wanted, 5.0f); // swinging round: take it slowly
  if (avoidTraffic) {
    if (physics::PhysicsWorld* world = physics::PhysicsWorld::Current()) {
      physics::QueryFilter filter;
      filter.ignoreBody = car.Body();
      filter.maxDistance = 6 + speed * speed / (2 * braking) + 6;
      const glm::vec3 nose = t.TransformPoint({0, 0.7f, car.Tuning().bodySize.z * 0.5f});
      const glm::vec3 ahead = glm::normalize(aim - glm::vec3(position.x, aim.y, position.z) + t.Forward() * 0.01f);
      if (const auto hit = world->Raycast(nose, glm::vec3(ahead.x, 0, ahead.z), filter); hit && hit->body)
        wanted = std::min(wanted, std::max(0.0f, (hit->distance - 4.0f) * 0.6f));
    }
  }

  DriveInput in;
  in.steer = steer_;
  const float error = wanted - forwardSpeed;
  if (error > 0) in.throttle = std::clamp(0.25f + 0.35f * error, 0.0f, 1.0f);
  else if (error < -0.7f && forwardSpeed > 1.0f) in.brake = std::clamp(-0.3f * error, 0.0f, 1.0f);

  // Stuck: pressing on and going nowhere.
  if (in.throttle > 0.4f && speed < 0.7f) stuckTime_ += step;
  else if (speed > 2.0f) stuckTime_ = 0;
  if (stuckTime_ > kStuckTime) {
    stuckTime_ = 0;
    if (recentReversals_ >= 2) { // backing off twice did not help
      Recover(car);
      return {};
    }
    ++recentReversals_;
    ++reversals_;
    stuckAt_ = progress_;
    state_ = State::Reversing;
    reverseTime_ = kReverseTime;
    return {0, 1, -steer_, 0};
  }
  if (progress_ > stuckAt_ + 15.0f) recentReversals_ = 0; // got past the place: free again
  return in;
}

} // namespace autopilot
