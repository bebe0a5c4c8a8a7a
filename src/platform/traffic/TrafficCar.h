#pragma once
// One AI car of the traffic simulation. The simulation drives it (forces and velocities on its
// rigid body along its lane); this component carries where it is on the road and what it plans
// next, and marks the object as traffic for whoever hits it.

#include <deque>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace physics {
class RigidBody;
}
namespace render {
class MeshRenderer;
}

namespace traffic {

class TrafficSimulation;

class TrafficCar : public engine::Component {
public:
  static constexpr const char* kTag = "TrafficCar";

  // The lane it drives on and how far along it the car's centre is.
  int Lane() const { return lane_; }
  float Distance() const { return distance_; }
  // The speed it is aiming for this step (m/s).
  float TargetSpeed() const { return targetSpeed_; }
  // Its share of the speed limit it cruises at.
  float Cruise() const { return cruise_; }
  // Knocked off its lane (by a crash) and letting physics have it for a moment.
  bool Knocked() const { return knocked_ > 0; }
  // A held car brakes to a stop and stays (a broken-down car, a test's obstacle).
  bool Held() const { return held_; }
  void SetHeld(bool held) { held_ = held; }
  physics::RigidBody* Body() const { return body_.Get(); }
  TrafficSimulation* System() const { return system_; }

private:
  friend class TrafficSimulation;

  engine::Ref<physics::RigidBody> body_;
  TrafficSimulation* system_ = nullptr;
  int lane_ = -1;
  float distance_ = 0;
  std::deque<int> plan_; // lanes after the current one
  float cruise_ = 1;
  float targetSpeed_ = 0;
  float knocked_ = 0; // seconds left
  float stuck_ = 0;   // seconds without getting anywhere
  int reserved_ = -1; // crossing it may drive into
  float waited_ = 0;  // seconds waiting at a crossing
  bool held_ = false;
  // The look of a car the traffic dressed: rear lamps brighter while braking, the detailed,
  // the coarse (shown far away) and the rough version (further still); look_ is the one shown
  // (0 near, 1 far, 2 distant).
  engine::Ref<render::MeshRenderer> tailLights_;
  engine::Ref<engine::Object> nearLook_, farLook_, distantLook_;
  bool braking_ = false;
  int look_ = 0;
};

} // namespace traffic
