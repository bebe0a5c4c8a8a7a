/*
 * Answers button queries from the engine's pointer state, converted to GUI space, and records a
 * draw item for each button call, pressed or not. Without a UiInput the buttons report false but
 * are still recorded; without a current engine nothing is recorded either.
 */
#include "platform/ui/Gui.h"

#include "platform/engine/Engine.h"
#include "platform/ui/GuiDrawItems.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

namespace ui {
namespace {

const UiInput* Input() { return engine::Engine::HasCurrent() ? UiInput::Find(engine::Engine::Current()) : nullptr; }

// Needs a current engine; callers reach it only when Input() has returned non-null, which implies
// one.
glm::vec2 ToGui(glm::vec2 screenPoint) {
  return UiScreen::ScreenToGui(screenPoint, UiScreen::SizeOf(engine::Engine::Current()).y);
}

void Record(const GuiDrawItem& item) {
  if (engine::Engine::HasCurrent()) GuiDrawItems::Of(engine::Engine::Current()).Add(item);
}

} // namespace

bool Gui::RepeatButton(const Rect& rect, const std::string& textureName) {
  const UiInput* in = Input();
  // Any finger holding it, or a tap on it within this frame.
  bool on = false;
  if (in) {
    for (const glm::vec2 p : in->HeldPositions()) on = on || rect.Contains(ToGui(p));
    for (const glm::vec2 p : in->PressesThisFrame()) on = on || rect.Contains(ToGui(p));
  }
  Record({rect, textureName, {}, false, on});
  return on;
}

bool Gui::Button(const Rect& rect, const std::string& label) {
  const UiInput* in = Input();
  const bool held = in && in->IsDown() && in->IsPresent() && rect.Contains(ToGui(in->Position())) &&
                    rect.Contains(ToGui(in->PressPosition()));
  Record({rect, {}, label, true, held});
  if (!in) return false;
  // The press position is tested too, so a press begun elsewhere and dragged onto the button does
  // not click.
  return in->WentUp() && rect.Contains(ToGui(in->ReleasePosition())) && rect.Contains(ToGui(in->PressPosition()));
}

glm::vec2 Gui::PointerPosition() {
  const UiInput* in = Input();
  return in ? ToGui(in->Position()) : glm::vec2(0.0f);
}

} // namespace ui
