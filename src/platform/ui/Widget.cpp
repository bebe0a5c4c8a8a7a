/*
 * Works out widget rects and keeps the engine's list of enabled widgets. Rects are not cached:
 * each ScreenRect call climbs through the ancestor widgets to the screen, so a moved parent shows
 * at once, at a cost that grows with nesting.
 */
#include "platform/ui/Widget.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/UiScreen.h"

namespace ui {

Widget::~Widget() { Unlist(); }

void Widget::OnEnabled() { GetEngine().Listed<Widget>().AddSlotted(*this, &Widget::slot_); }

void Widget::OnDisabled() { Unlist(); }

void Widget::Unlist() {
  // A widget that was never enabled still has slot -1, so its destructor leaves the engine alone.
  if (slot_ >= 0) GetEngine().Listed<Widget>().RemoveSlotted(*this, &Widget::slot_);
}

const std::vector<Widget*>& Widget::AllEnabled(engine::Engine& engine) { return engine.Listed<Widget>().Items(); }

Rect Widget::ParentRect() const {
  // Objects without a widget in between (plain grouping objects) are looked through.
  for (const engine::Transform* t = GetTransform().Parent(); t; t = t->Parent())
    if (const Widget* parent = t->GetObject().GetComponent<Widget>()) return parent->ScreenRect();
  return UiScreen::BoundsOf(GetEngine());
}

Rect Widget::ScreenRect() const {
  const Rect parent = ParentRect();
  const glm::vec2 size = parent.Size();
  const float scale = UiScreen::ScaleOf(GetEngine());
  return {parent.min + size * anchorMin + offsetMin * scale, parent.min + size * anchorMax + offsetMax * scale};
}

glm::vec2 Widget::ScreenPosition() const {
  const Rect r = ScreenRect();
  return r.min + r.Size() * pivot;
}

void Widget::SetSize(glm::vec2 size) {
  // Offsets are stored unscaled, hence the division. Growing 100 to 200 pixels at scale 2 with
  // pivot 0.25 gives grow 50: offsetMin drops 12.5 and offsetMax rises 37.5.
  const glm::vec2 grow = (size - Size()) / UiScreen::ScaleOf(GetEngine());
  offsetMin -= grow * pivot;
  offsetMax += grow * (glm::vec2(1.0f) - pivot);
}

} // namespace ui
