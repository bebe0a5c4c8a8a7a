#pragma once
// Lays the shown widgets below its object out in a grid, in child order: cells of `cellSize`
// pixels with `spacing` between them, filled left to right from the top-left corner of its rect
// and wrapping to a new row when the next cell would pass the right edge. Children's anchors and
// offsets are set by it (once a frame, late), so lists built at run time line up by themselves.

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {

class GridLayout : public engine::Component {
public:
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{8.0f, 8.0f};
  glm::vec2 padding{8.0f, 8.0f};

  void OnLateFrame() override { Arrange(); }
  // Places the children now.
  void Arrange();

  static void Describe(engine::TypeBuilder<GridLayout>& t) {
    t.Field("cellSize", &GridLayout::cellSize).Field("spacing", &GridLayout::spacing).Field("padding", &GridLayout::padding);
  }
};

} // namespace ui
