/*
 * Gives each active child that has a Widget the next cell of a grid whose column count follows
 * from the width of its own rect.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/Widget.h"

namespace ui {

void GridLayout::Arrange() {
  const Widget* self = GetObject().GetComponent<Widget>();
  // In interface pixels, as the cells are.
  const float width = self ? self->ScreenRect().Width() / UiScreen::ScaleOf(GetEngine()) : 0.0f;
  // One spacing is added because n cells need n - 1 gaps: width 440 with the default sizes gives
  // 432 / 108 = 4. The minimum of one keeps the divisions below valid.
  const int columns =
      std::max(1, static_cast<int>((width - 2.0f * padding.x + spacing.x) / std::max(1.0f, cellSize.x + spacing.x)));
  int i = 0;
  for (engine::Transform* child : GetTransform().Children()) {
    engine::Object& o = child->GetObject();
    if (!o.ActiveSelf() || o.IsDestroyQueued()) continue;
    Widget* w = o.GetComponent<Widget>();
    if (!w) continue;
    const int col = i % columns, row = i / columns;
    const glm::vec2 topLeft(padding.x + static_cast<float>(col) * (cellSize.x + spacing.x),
                            -padding.y - static_cast<float>(row) * (cellSize.y + spacing.y));
    w->anchorMin = w->anchorMax = glm::vec2(0.0f, 1.0f);
    w->offsetMin = topLeft + glm::vec2(0.0f, -cellSize.y);
    w->offsetMax = topLeft + glm::vec2(cellSize.x, 0.0f);
    // Only placed children count, so hidden ones leave no gap.
    ++i;
  }
}

} // namespace ui
