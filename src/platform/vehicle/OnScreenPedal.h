#pragma once
// One of the on-screen driving controls (gas and brake pedals, the steer-left and steer-right
// buttons, the handbrake): while at least one pointer holds it down, its button of the player's
// input is pressed; the last of them letting go, or the control going away (hidden, disabled,
// destroyed), releases it. Needs a widget that is a raycast target on the object to be hit.
//
// role: "gas", "brake", "left", "right" or "handbrake"; anything else presses nothing.

#include <set>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/PointerHandler.h"

namespace vehicle {

class OnScreenPedal : public engine::Component, public ui::PointerHandler {
public:
  std::string role = "gas";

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

  std::set<int> pointers_; // the pointers holding it down
};

} // namespace vehicle
