#pragma once
// What a pointer handler is told about the pointer (screen pixels, origin bottom-left).

#include <glm/vec2.hpp>

namespace ui {

struct PointerEvent {
  glm::vec2 position{0.0f};
  // Movement since the previous pointer position (drags).
  glm::vec2 delta{0.0f};
  // Where the current (or last) press began.
  glm::vec2 pressPosition{0.0f};
  // Which pointer: 0 the primary one (the mouse, or the first touch), other touches from 1.
  int pointerId = 0;
};

} // namespace ui
