/*
 * Turns touches on a control into one button of the shared PlayerInput. The set of pointer ids
 * decides when it changes: the first one in tints the image, the last one out releases the button
 * and restores the colour. LetGo does the same release when the component is disabled or
 * destroyed.
 */
#include "platform/vehicle/OnScreenPedal.h"

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/PlayerInput.h"

namespace vehicle {

bool OnScreenPedal::Set(bool down) {
  PlayerInput& input = PlayerInput::Instance();
  // A copy of all the buttons, so writing it back keeps what the other controls hold.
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

void OnScreenPedal::ShowHeld(bool held) {
  ui::Image* image = GetObject().GetComponent<ui::Image>();
  if (!image) return;
  if (held) releasedColor_ = image->color;
  image->color = held ? heldColor : releasedColor_;
}

void OnScreenPedal::OnPointerDown(const ui::PointerEvent& e) {
  if (!Set(true)) return;
  // Only the first pointer tints: a second ShowHeld(true) would save heldColor as the released
  // colour.
  if (pointers_.empty()) ShowHeld(true);
  pointers_.insert(e.pointerId);
}

void OnScreenPedal::OnPointerUp(const ui::PointerEvent& e) {
  if (!pointers_.erase(e.pointerId) || !pointers_.empty()) return;
  Set(false);
  ShowHeld(false);
}

void OnScreenPedal::LetGo() {
  if (pointers_.empty()) return;
  pointers_.clear();
  Set(false);
  ShowHeld(false);
}

void OnScreenPedal::OnDisabled() { LetGo(); }

void OnScreenPedal::OnDestroyed() { LetGo(); }

void OnScreenPedal::Describe(engine::TypeBuilder<OnScreenPedal>& t) {
  t.Field("role", &OnScreenPedal::role).Field("heldColor", &OnScreenPedal::heldColor);
}

} // namespace vehicle
