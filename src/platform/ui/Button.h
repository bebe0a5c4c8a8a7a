#pragma once
// A push button: a click (pointer press and release over it, or Click() from code and
// scripted play) raises onClick, but only while the button is interactive.

#include "platform/engine/Event.h"
#include "platform/ui/Control.h"

namespace ui {

class Button : public Control {
public:
  engine::Event<> onClick;

  // Raises onClick when the button is shown, enabled and interactable; returns whether it did.
  bool Click();

  void OnPointerClick(const PointerEvent& e) override;

  static void Describe(engine::TypeBuilder<Button>& t);
};

} // namespace ui
