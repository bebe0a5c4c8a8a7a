#pragma once
// Menus without a touch screen: a focus that the keyboard and gamepad move between the
// controls (buttons, sliders, input fields) of the front-most shown panel that carries a
// MenuNavigation. The front-most panel is the one the pointer would hit first: later in
// hierarchy order, objects kept across scenes over everything. When that panel changes (a
// window opens or closes, a scene loads) the focus starts again at its first control.
//
//   Move       to the nearest control in that direction; on a slider Left and Right change its
//              value by a tenth of its range instead, on a ScrollText Up and Down scroll it
//   Next       the next control in reading order (rows from the top, left to right), wrapping
//   Press      clicks a button; starts editing an input field
//   Back       presses the panel's back button, if it has one
//
// The focus is shown (a ring the painter draws around the control) once a navigation key has
// been used, and hidden again when the pointer presses, so mouse and touch players never see it.
// The keys reach it through input::MenuKeys.
//
// One per engine, as an engine system; Of() adds it on first use.

#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Rect.h"

namespace engine {
class Engine;
}

namespace ui {

class Control;
class MenuNavigation;

class FocusNavigator : public engine::EngineSystem {
public:
  enum class Direction { Up, Down, Left, Right };

  explicit FocusNavigator(engine::Engine& engine) : engine_(engine) {}
  static FocusNavigator& Of(engine::Engine& engine);
  static FocusNavigator* Find(const engine::Engine& engine);

  // The front-most shown navigation panel, or null (then the keys are left alone).
  MenuNavigation* FrontPanel() const;
  // The focused control of the front-most panel (its default when nothing valid is focused),
  // or null.
  Control* Focused();
  bool Visible() const { return visible_; }
  // Shows the focus where it is without moving it.
  void Reveal();
  void Hide() { visible_ = false; }

  void Move(Direction direction);
  void Next(bool backwards = false);
  bool Press();
  bool Back();

  // What the focused control shows on screen (empty when nothing is focused or shown).
  Rect FocusRect();

  // The controls of `panel` a player can reach, in reading order.
  std::vector<Control*> Controls(const MenuNavigation& panel) const;

private:
  void Focus(Control* control);

  engine::Engine& engine_;
  engine::Ref<MenuNavigation> panel_;
  engine::Ref<Control> focused_;
  bool visible_ = false;
};

} // namespace ui
