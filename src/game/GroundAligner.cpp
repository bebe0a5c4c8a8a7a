/*
 * Turns a car's body towards the surface below it during a long jump. Each late frame either
 * resets the air time on the ground or adds to it; past the limit, a ray along the car's own down
 * direction finds the surface, and the body eases its up axis onto that surface's normal.
 */
#include "game/GroundAligner.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"

namespace {

// The shortest rotation that turns unit vector `from` onto unit vector `to`.
glm::quat FromToRotation(const glm::vec3& from, const glm::vec3& to) {
  // Rounding can push the dot product just past 1, where acos gives NaN.
  const float d = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
  if (d > 0.999999f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  // Opposite vectors have no unique axis, so any perpendicular one serves; the second cross
  // product covers a `from` lying along x.
  if (d < -0.999999f) {
    glm::vec3 axis = glm::cross(glm::vec3(1.0f, 0.0f, 0.0f), from);
    if (glm::length(axis) < 1e-4f) axis = glm::cross(glm::vec3(0.0f, 0.0f, 1.0f), from);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  return glm::angleAxis(std::acos(d), glm::normalize(glm::cross(from, to)));
}

} // namespace

void GroundAligner::OnStarted() {
  if (!Body) Body = &GetObject();
  vehicleController = GetComponent<vehicle::VehicleController>();
}

void GroundAligner::OnLateFrame() {
  vehicle::VehicleController* vc = vehicleController.Get();
  if (!vc) return;
  if (vc->IsGrounded()) {
    airTime = 0.0f;
    return;
  }
  const float dt = static_cast<float>(engine::Time::DeltaTime());
  airTime += dt;
  if (!(airTime > kAirTimeBeforeLevelling)) return;

  physics::PhysicsWorld* world = physics::PhysicsWorld::Current();
  if (!world) return;
  const engine::Transform& own = GetTransform();
  ray.origin = own.Position();
  ray.direction = -own.Up();
  physics::QueryFilter filter;
  filter.maxDistance = kProbeLength;
  // The probe starts inside the car: its own body is not ground.
  filter.ignoreBody = GetObject().GetComponentInParent<physics::RigidBody>();
  hit = world->Raycast(ray.origin, ray.direction, filter);
  if (!hit || !hit->object || hit->object->CompareTag("StuntsFall")) return;
  engine::Object* body = Body.Get();
  if (!body) return;

  engine::Transform& bt = body->GetTransform();
  const glm::quat current = bt.Rotation();
  // The turn is multiplied on the left because both directions are in world space.
  const glm::quat target = glm::normalize(FromToRotation(glm::normalize(bt.Up()), glm::normalize(hit->normal)) * current);
  // Covers a share of the remaining angle: at 0.02 seconds a frame that is 4%, so 50 degrees
  // shrinks by 2. The clamp stops overshoot on frames longer than half a second.
  bt.SetRotation(glm::normalize(glm::slerp(current, target, glm::clamp(2.0f * dt, 0.0f, 1.0f))));
}

void GroundAligner::Describe(engine::TypeBuilder<GroundAligner>& t) {
  t.Field("Body", &GroundAligner::Body).Field("vehicleController", &GroundAligner::vehicleController).Field("airTime", &GroundAligner::airTime);
}
