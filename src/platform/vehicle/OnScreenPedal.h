#pragma once
// One of the on-screen driving controls (gas and brake pedals, the steer-left and steer-right
// buttons, the handbrake): while at least one pointer holds it down, its button of the player's
// input is pressed; the last of them letting go, or the control going away (hidden, disabled,
// destroyed), releases it. Needs a widget that is a raycast target on the object to be hit.
//
// role: "gas", "brake", "left", "right" or "handbrake"; anything else presses nothing.
// heldColor: the colour of the image on the object while held (its own colour comes back when
// let go), so the player sees the control take the touch.

#include <set>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/PointerHandler.h"

namespace vehicle {

class OnScreenPedal : public engine::Component, public ui::PointerHandler {
public:
  std::string role = "gas";
  glm::vec4 heldColor{1.0f, 1.0f, 1.0f, 0.9f};

  bool Held() const { return !pointers_.empty(); }

  void OnPointerDown(const ui::PointerEvent& e) override;
  void OnPointerUp(const ui::PointerEvent& e) override;
  void OnDisabled() override;
  void OnDestroyed() override;

  static void Describe(engine::TypeBuilder<OnScreenPedal>& t);

private:
  // Presses or releases this control's button; false for an unknown role.
  bool Set(bool down);
  void LetGo();
  void ShowHeld(bool held);

  std::set<int> pointers_; // the pointers holding it down
  glm::vec4 releasedColor_{1.0f};
};

} // namespace vehicle
