#pragma once
// An axis-aligned box in pixels. Widgets use screen space (origin bottom-left, y up); the
// immediate-mode pass uses GUI space (origin top-left, y down). The box itself does not care.

#include <glm/vec2.hpp>

namespace ui {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};

  static Rect FromPositionSize(glm::vec2 position, glm::vec2 size) { return {position, position + size}; }

  glm::vec2 Size() const { return max - min; }
  float Width() const { return max.x - min.x; }
  float Height() const { return max.y - min.y; }
  glm::vec2 Center() const { return (min + max) * 0.5f; }
  // Half-open, so a point on an edge shared by two neighbours belongs to exactly one of them.
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }

  friend bool operator==(const Rect& a, const Rect& b) { return a.min == b.min && a.max == b.max; }
};

} // namespace ui
