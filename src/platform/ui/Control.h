#pragma once
// Base of the widgets the player operates (button, slider, input field). A control is not a
// widget itself: it works through the widget on its object (usually its background image),
// which gives it its rect, catches the pointer and is drawn tinted with the control's state
// colour. The colours are data for the renderer.

#include <set>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Widget.h"

namespace ui {

class Control : public engine::Component, public PointerHandler {
public:
  bool interactable = true;
  glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 highlightedColor{0.92f, 0.92f, 0.92f, 1.0f}; // pointer over it
  glm::vec4 pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
  glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};       // not interactable
  // The widget that shows this control; empty: the first widget on the same object.
  engine::Ref<Widget> graphic;

  // Shown (its object active in the hierarchy), enabled and interactable: only then does the
  // control answer the pointer, the keyboard or a scripted press.
  bool IsInteractive() const { return IsEffectivelyEnabled() && interactable; }
  // Held down by at least one pointer (each finger on it counts until it lifts).
  bool IsPressed() const { return !pressedBy_.empty(); }
  bool IsHovered() const { return hovered_; }
  // The tint for the current state: disabled, pressed, highlighted or normal.
  glm::vec4 StateColor() const;
  Widget* Graphic() const;

  // For scene-bound events.
  void SetInteractable(bool value) { interactable = value; }

  // Derived controls that override these call them too.
  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisabled() override;

protected:
  template <class T>
  static void DescribeControl(engine::TypeBuilder<T>& t) {
    t.Field("interactable", &Control::interactable)
        .Field("normalColor", &Control::normalColor)
        .Field("highlightedColor", &Control::highlightedColor)
        .Field("pressedColor", &Control::pressedColor)
        .Field("disabledColor", &Control::disabledColor)
        .Field("graphic", &Control::graphic);
    t.Method("SetInteractable", &Control::SetInteractable);
  }

private:
  std::set<int> pressedBy_; // the pointers holding it down
  bool hovered_ = false;
};

} // namespace ui
