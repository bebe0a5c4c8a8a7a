#pragma once
// Immediate-mode controls for components' OnGui pass. Rects are in GUI space: screen pixels
// with the origin at the top-left, y down. The pointer comes from the engine's UiInput (no
// UiInput: no pointer, every control returns false).
//
// Each call also records what it shows (GuiDrawItems): the repeat button its sprite, the button
// its label; the interface painter draws them over the widgets this frame.

#include <string>

#include <glm/vec2.hpp>

#include "platform/ui/Rect.h"

namespace ui {

class Gui {
public:
  // True in every pass while a pointer (any finger) is held down inside `rect`, and in the pass
  // after a press inside it even if the press was already released (a tap shorter than a
  // frame).
  static bool RepeatButton(const Rect& rect, const std::string& textureName);
  // True in the pass after a release inside `rect` of a press that began inside it (the primary
  // pointer's).
  static bool Button(const Rect& rect, const std::string& label);
  // The pointer in GUI space.
  static glm::vec2 PointerPosition();
};

} // namespace ui
