#include "platform/vehicle/OnScreenWheel.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Widget.h"
#include "platform/vehicle/PlayerInput.h"

namespace vehicle {

float OnScreenWheel::Bearing(const glm::vec2& point) const {
  const ui::Widget* w = GetObject().GetComponent<ui::Widget>();
  const glm::vec2 centre = w ? w->ScreenRect().Center() : point;
  const glm::vec2 d = point - centre; // screen y grows upwards
  return glm::degrees(std::atan2(d.x, d.y));
}

void OnScreenWheel::Publish() {
  PlayerInput::Instance().SetWheelAngle(angle_);
  // The picture turns with the wheel (clockwise on screen for a right turn).
  GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -angle_});
}

void OnScreenWheel::OnPointerDown(const ui::PointerEvent& e) {
  if (owner_) return;
  owner_ = e.pointerId;
  lastBearing_ = Bearing(e.position);
}

void OnScreenWheel::OnPointerDrag(const ui::PointerEvent& e) {
  if (owner_ != e.pointerId) return;
  const float bearing = Bearing(e.position);
  // The shortest way round from the last bearing, so the wheel can turn past half a circle.
  float step = bearing - lastBearing_;
  if (step > 180) step -= 360;
  if (step < -180) step += 360;
  lastBearing_ = bearing;
  angle_ = std::clamp(angle_ + step, -maxAngle, maxAngle);
  Publish();
}

void OnScreenWheel::OnPointerUp(const ui::PointerEvent& e) {
  if (owner_ == e.pointerId) owner_.reset();
}

void OnScreenWheel::OnFrame() {
  if (owner_ || angle_ == 0) return;
  const float back = returnSpeed * static_cast<float>(engine::Time::UnscaledDeltaTime());
  angle_ = angle_ > 0 ? std::max(0.0f, angle_ - back) : std::min(0.0f, angle_ + back);
  Publish();
}

void OnScreenWheel::OnDisabled() {
  owner_.reset();
  angle_ = 0;
  Publish();
}

void OnScreenWheel::Describe(engine::TypeBuilder<OnScreenWheel>& t) {
  t.Field("maxAngle", &OnScreenWheel::maxAngle).Field("returnSpeed", &OnScreenWheel::returnSpeed);
}

} // namespace vehicle
