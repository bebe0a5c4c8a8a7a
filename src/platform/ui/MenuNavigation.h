#pragma once
// Marks a panel whose controls the keyboard and gamepad can reach (FocusNavigator): the
// front-most shown panel with this component holds the focus. firstSelected is where the focus
// starts (empty: the first control in reading order); backButton is what Escape or pad B
// presses (empty: they do nothing here, and stay free for other uses of the key).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {

class Button;
class Control;

class MenuNavigation : public engine::Component {
public:
  engine::Ref<Control> firstSelected;
  engine::Ref<Button> backButton;

  static void Describe(engine::TypeBuilder<MenuNavigation>& t);
};

} // namespace ui
