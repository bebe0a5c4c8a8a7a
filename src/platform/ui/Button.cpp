/*
 * Pointer clicks and scripted ones share one path, so both are refused while the control is not
 * interactive.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Object.h"

namespace ui {

bool Button::Click() {
  if (!IsInteractive()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Describe(engine::TypeBuilder<Button>& t) {
  DescribeControl(t);
  t.Field("onClick", &Button::onClick);
}

} // namespace ui
