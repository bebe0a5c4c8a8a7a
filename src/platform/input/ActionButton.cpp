#include "platform/input/ActionButton.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/input/Controls.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"

namespace input {

void ActionButton::OnStarted() {
  known_ = Controls::ActionFromName(action).has_value();
  if (!known_) engine::Log::Warning("ActionButton on " + GetObject().Name() + ": unknown action \"" + action + "\"");
}

void ActionButton::OnFrame() {
  if (!known_) return;
  Keyboard* keyboard = Keyboard::Find(GetEngine());
  if (!keyboard) return;
  const Controls& controls = Controls::Current();
  const Action a = *Controls::ActionFromName(action);
  if (!controls.WasPressed(*keyboard, a)) return;
  ui::Button* button = GetObject().GetComponent<ui::Button>();
  if (!button || !button->IsEffectivelyEnabled() || !Reachable()) return;
  if (controls.Claim(*keyboard, a)) button->Click();
}

bool ActionButton::Reachable() const {
  const ui::UiInput* pointer = ui::UiInput::Find(GetEngine());
  const ui::Widget* widget = GetObject().GetComponent<ui::Widget>();
  if (!pointer || !widget) return false;
  const ui::Widget* hit = pointer->HitTest(widget->ScreenRect().Center());
  // The hit may be a label or icon inside the button: it passes the tap on to the nearest
  // object that handles the pointer, which must be this one.
  for (const engine::Transform* t = hit ? &hit->GetTransform() : nullptr; t; t = t->Parent()) {
    const engine::Object& o = t->GetObject();
    if (&o == &GetObject()) return true;
    if (!o.GetComponents<ui::PointerHandler>().empty()) return false;
  }
  return false;
}

void ActionButton::Describe(engine::TypeBuilder<ActionButton>& t) { t.Field("action", &ActionButton::action); }

} // namespace input
