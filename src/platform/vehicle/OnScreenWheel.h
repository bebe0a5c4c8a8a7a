#pragma once
// The on-screen steering wheel: dragging the pointer around the wheel's centre turns it (in
// degrees, clockwise for a right turn, up to maxAngle either way), and the turn steers through
// the player's input when the mobile input style is the steering wheel. Let go, it springs back
// to the centre at returnSpeed degrees per second. The first pointer to press it owns it until
// it lets go; other pointers' drags and releases leave it alone. The object turns with the
// wheel (its local rotation about z), so its picture shows the turn. Needs a widget that is a
// raycast target on the object.

#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/PointerHandler.h"

namespace vehicle {

class OnScreenWheel : public engine::Component, public ui::PointerHandler {
public:
  float maxAngle = 180;     // degrees either way (a full turn of the input at 180)
  float returnSpeed = 720;  // degrees per second once let go

  float Angle() const { return angle_; }
  bool Held() const { return owner_.has_value(); }

  void OnPointerDown(const ui::PointerEvent& e) override;
  void OnPointerDrag(const ui::PointerEvent& e) override;
  void OnPointerUp(const ui::PointerEvent& e) override;
  void OnFrame() override;
  void OnDisabled() override;

  static void Describe(engine::TypeBuilder<OnScreenWheel>& t);

private:
  // Direction of the pointer from the wheel's centre, in degrees (0 = up, clockwise).
  float Bearing(const glm::vec2& point) const;
  void Publish();

  float angle_ = 0;
  float lastBearing_ = 0;
  std::optional<int> owner_; // the pointer turning it
};

} // namespace vehicle
