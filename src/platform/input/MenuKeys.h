#pragma once
// The keys that work menus (ui::FocusNavigator) while a navigation panel is shown: the arrows
// (and a pad's d-pad) move the focus, Tab / Shift+Tab go to the next / previous control, Enter
// or Space (pad A) press the focused control, Escape (pad B) presses the panel's back button.
// While an input field is being edited its keys are its own; Tab ends the edit and moves on.
// A pointer press hides the focus again. With no navigation panel shown nothing here acts, so
// the same keys drive the car.
//
// One per engine, as an engine system added after the keyboard, so it reads this frame's keys.

#include "platform/engine/EngineSystem.h"

namespace engine {
class Engine;
}

namespace input {

class MenuKeys : public engine::EngineSystem {
public:
  explicit MenuKeys(engine::Engine& engine) : engine_(engine) {}
  static MenuKeys& Of(engine::Engine& engine);

  void FrameBegin() override;

private:
  engine::Engine& engine_;
  bool wasEditing_ = false; // an input field had the keyboard at the last frame
};

} // namespace input
