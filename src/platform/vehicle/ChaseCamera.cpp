/*
 * Keeps a camera behind a target by easing two things separately: the heading it sits behind and
 * its position. OnLateFrame turns the frame time into blend factors and Place applies them. While
 * snapped_ is false, Place ignores easing and jumps, which is how a new target or Snap takes
 * effect.
 */
#include "platform/vehicle/ChaseCamera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace vehicle {
namespace {

// Returns the heading on the ground, 0 along +z. A target pointing almost straight up or down has
// none, so the caller's fallback holds.
float HeadingOf(const engine::Transform& t, float fallback) {
  glm::vec3 f = t.Forward();
  f.y = 0;
  if (glm::length(f) < 1e-3f) return fallback;
  return std::atan2(f.x, f.z);
}

float WrapAngle(float a) {
  while (a > glm::pi<float>()) a -= glm::two_pi<float>();
  while (a < -glm::pi<float>()) a += glm::two_pi<float>();
  return a;
}

} // namespace

void ChaseCamera::Describe(engine::TypeBuilder<ChaseCamera>& t) {
  t.Field("target", &ChaseCamera::target_)
      .Field("distance", &ChaseCamera::distance_)
      .Field("height", &ChaseCamera::height_)
      .Field("lookHeight", &ChaseCamera::lookHeight_)
      .Field("positionDamping", &ChaseCamera::positionDamping_)
      .Field("headingDamping", &ChaseCamera::headingDamping_);
}

void ChaseCamera::SetTarget(engine::Object* target) {
  target_ = target;
  snapped_ = false;
}

void ChaseCamera::Snap() {
  snapped_ = false;
  Place(1, 1);
}

void ChaseCamera::OnLateFrame() {
  const float dt = static_cast<float>(engine::Time::DeltaTime());
  // Checked before the frame time, so the first placement happens even while time stands still.
  if (!snapped_) {
    Place(1, 1);
    return;
  }
  if (dt <= 0) return;
  // Exponential blends make the easing independent of frame rate: damping 8 at 1/60 s covers about
  // 12.5% of the remaining gap.
  Place(1.0f - std::exp(-positionDamping_ * dt), 1.0f - std::exp(-headingDamping_ * dt));
}

void ChaseCamera::Place(float positionBlend, float headingBlend) {
  engine::Object* target = target_.Get();
  if (!target) return;
  const engine::Transform& t = target->GetTransform();
  const float heading = HeadingOf(t, yaw_);
  if (!snapped_) yaw_ = heading;
  // Wrapping the difference takes the short way round: from 170 to -170 degrees it is 20, not
  // -340. A blend of 0.75 then gives 185, which the outer wrap stores as -175.
  yaw_ = WrapAngle(yaw_ + WrapAngle(heading - yaw_) * headingBlend);
  const glm::vec3 focus = t.Position() + glm::vec3(0, lookHeight_, 0);
  const glm::vec3 behind(-std::sin(yaw_) * distance_, height_, -std::cos(yaw_) * distance_);
  const glm::vec3 wanted = t.Position() + behind;
  engine::Transform& self = GetTransform();
  const glm::vec3 position = snapped_ ? glm::mix(self.Position(), wanted, positionBlend) : wanted;
  self.SetPosition(position);
  if (glm::length(focus - position) > 1e-3f) self.LookAt(focus);
  snapped_ = true;
}

} // namespace vehicle
