#include "platform/input/MenuKeys.h"

#include "platform/engine/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/MenuNavigation.h"
#include "platform/ui/UiInput.h"

namespace input {

MenuKeys& MenuKeys::Of(engine::Engine& engine) {
  if (MenuKeys* m = engine.GetSystem<MenuKeys>()) return *m;
  return *engine.AddSystem<MenuKeys>(engine);
}

void MenuKeys::FrameBegin() {
  Keyboard* keys = Keyboard::Find(engine_);
  ui::FocusNavigator& nav = ui::FocusNavigator::Of(engine_);
  ui::UiInput* pointer = ui::UiInput::Find(engine_);
  if (pointer && pointer->WentDown()) nav.Hide();
  if (!keys) return;
  const bool shift = keys->IsDown(Key::LeftShift) || keys->IsDown(Key::RightShift);
  if (pointer && pointer->Focused()) {
    // Typing: the field takes its keys. Tab ends the edit and goes on.
    wasEditing_ = true;
    if (keys->Claim(Key::Tab)) {
      pointer->Focus(nullptr);
      nav.Next(shift);
    }
    return;
  }
  // The Enter that ended an edit only ends it.
  const bool endedEdit = wasEditing_;
  wasEditing_ = false;
  // Finding the front panel walks the whole scene: only on a frame a menu key went down.
  bool menuKey = false;
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Tab, Key::Enter, Key::Space, Key::Escape})
    menuKey = menuKey || keys->WasPressed(k);
  if (!menuKey || !nav.FrontPanel()) return;
  if (keys->WasPressed(Key::Up)) nav.Move(ui::FocusNavigator::Direction::Up);
  if (keys->WasPressed(Key::Down)) nav.Move(ui::FocusNavigator::Direction::Down);
  if (keys->WasPressed(Key::Left)) nav.Move(ui::FocusNavigator::Direction::Left);
  if (keys->WasPressed(Key::Right)) nav.Move(ui::FocusNavigator::Direction::Right);
  if (keys->Claim(Key::Tab)) nav.Next(shift);
  const bool enter = keys->WasPressed(Key::Enter) && !endedEdit;
  if ((enter && keys->Claim(Key::Enter)) || keys->Claim(Key::Space)) nav.Press();
  if (keys->WasPressed(Key::Escape)) {
    ui::MenuNavigation* panel = nav.FrontPanel();
    if (panel && panel->backButton && keys->Claim(Key::Escape)) nav.Back();
  }
}

} // namespace input
