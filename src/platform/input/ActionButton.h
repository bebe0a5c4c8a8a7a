#pragma once
// A key shortcut for the button on the same object: when a key of `action` (see Controls, e.g.
// "pause" or "resetCar") goes down, the button is clicked, exactly as a tap at its centre would
// click it. So a hidden, disabled, non-interactable or covered button (under an open panel)
// is not clicked, and one press works one button: the press is claimed (Keyboard::Claim) by
// the first button that takes it. A pad button bound to the action holds the action's first
// key, so it works the same.
//
// action: a Controls action name; an unknown one logs one warning and does nothing.

#include <optional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/input/Controls.h"

namespace input {

class ActionButton : public engine::Component {
public:
  std::string action;

  void OnStarted() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<ActionButton>& t);

private:
  std::optional<Action> action_; // `action` looked up when started
};

} // namespace input
