/*
 * Turns pointer events into hover and press state, from which the tint is worked out on each call.
 */
#include "platform/ui/Control.h"

#include "platform/engine/Object.h"

namespace ui {

// The first match wins: a control both pressed and hovered shows pressedColor.
glm::vec4 Control::StateColor() const {
  if (!interactable) return disabledColor;
  if (IsPressed()) return pressedColor;
  if (hovered_) return highlightedColor;
  return normalColor;
}

Widget* Control::Graphic() const {
  if (Widget* w = graphic.Get()) return w;
  return GetObject().GetComponent<Widget>();
}

void Control::OnPointerEnter(const PointerEvent&) { hovered_ = true; }
void Control::OnPointerExit(const PointerEvent&) { hovered_ = false; }

void Control::OnPointerDown(const PointerEvent& e) {
  if (IsInteractive()) pressedBy_.insert(e.pointerId);
}

// Erases without asking IsInteractive, so a press still ends after interactable went false.
void Control::OnPointerUp(const PointerEvent& e) { pressedBy_.erase(e.pointerId); }

void Control::OnDisabled() {
  // Hidden or disabled mid-press: it comes back in its normal look.
  pressedBy_.clear();
  hovered_ = false;
}

} // namespace ui
