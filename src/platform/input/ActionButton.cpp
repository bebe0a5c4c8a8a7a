/*
 * Resolves the action name once in OnStarted, then polls its keys in OnFrame and clicks the button
 * on the same object. A later change to `action` has no effect until OnStarted runs again.
 */
#include "platform/input/ActionButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"

namespace input {

void ActionButton::OnStarted() {
  action_ = Controls::ActionFromName(action);
  if (!action_) engine::Log::Warning("ActionButton on " + GetObject().Name() + ": unknown action \"" + action + "\"");
}

void ActionButton::OnFrame() {
  if (!action_) return;
  Keyboard* keyboard = Keyboard::Find(GetEngine());
  if (!keyboard) return;
  const Controls& controls = Controls::Current();
  // Only looks at the press without claiming it, so a button that fails a check below leaves it
  // for another.
  if (!controls.WasPressed(*keyboard, *action_)) return;
  ui::Button* button = GetObject().GetComponent<ui::Button>();
  const ui::UiInput* pointer = ui::UiInput::Find(GetEngine());
  const ui::Widget* widget = GetObject().GetComponent<ui::Widget>();
  if (!button || !button->IsEffectivelyEnabled() || !pointer || !widget) return;
  // Only what a tap at the button's centre would reach (not hidden, not covered).
  if (pointer->ReceiverAt(widget->ScreenRect().Center()) != &GetObject()) return;
  // Claiming comes last and decides between buttons: if the press is already taken, Claim fails
  // and there is no click.
  if (controls.Claim(*keyboard, *action_)) button->Click();
}

void ActionButton::Describe(engine::TypeBuilder<ActionButton>& t) { t.Field("action", &ActionButton::action); }

} // namespace input
