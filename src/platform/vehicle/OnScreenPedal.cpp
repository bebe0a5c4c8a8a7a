#include "platform/vehicle/OnScreenPedal.h"

#include "platform/vehicle/PlayerInput.h"

namespace vehicle {

bool OnScreenPedal::Set(bool down) {
  PlayerInput& input = PlayerInput::Instance();
  PlayerInput::Buttons buttons = input.GetButtons();
  bool* button = nullptr;
  if (role == "gas") button = &buttons.gas;
  else if (role == "brake") button = &buttons.brake;
  else if (role == "left") button = &buttons.left;
  else if (role == "right") button = &buttons.right;
  else if (role == "handbrake") button = &buttons.handbrake;
  if (!button) return false;
  *button = down;
  input.SetButtons(buttons);
  return true;
}

void OnScreenPedal::OnPointerDown(const ui::PointerEvent&) { held_ = Set(true); }

void OnScreenPedal::OnPointerUp(const ui::PointerEvent&) {
  if (!held_) return;
  held_ = false;
  Set(false);
}

void OnScreenPedal::OnDisabled() {
  if (!held_) return;
  held_ = false;
  Set(false);
}

void OnScreenPedal::OnDestroyed() { OnDisabled(); }

void OnScreenPedal::Describe(engine::TypeBuilder<OnScreenPedal>& t) { t.Field("role", &OnScreenPedal::role); }

} // namespace vehicle
