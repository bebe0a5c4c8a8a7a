/*
 * Turns pointer hooks into events that scene data can bind. Only the drag passes a value on; the
 * others are raised without arguments, so their listeners are not told the position or which
 * pointer acted.
 */
#include "platform/ui/PointerTarget.h"

#include "platform/engine/Object.h"

namespace ui {

void PointerTarget::OnPointerEnter(const PointerEvent&) { onPointerEnter.Invoke(); }
void PointerTarget::OnPointerExit(const PointerEvent&) { onPointerExit.Invoke(); }
void PointerTarget::OnPointerDown(const PointerEvent&) { onPointerDown.Invoke(); }
void PointerTarget::OnPointerUp(const PointerEvent&) { onPointerUp.Invoke(); }
void PointerTarget::OnPointerClick(const PointerEvent&) { onPointerClick.Invoke(); }
// The pointer id is dropped here, so with two fingers down the movements of both arrive through
// this one event.
void PointerTarget::OnPointerDrag(const PointerEvent& e) { onDrag.Invoke(e.delta); }

void PointerTarget::Describe(engine::TypeBuilder<PointerTarget>& t) {
  t.Field("onPointerClick", &PointerTarget::onPointerClick)
      .Field("onPointerEnter", &PointerTarget::onPointerEnter)
      .Field("onPointerExit", &PointerTarget::onPointerExit)
      .Field("onPointerDown", &PointerTarget::onPointerDown)
      .Field("onPointerUp", &PointerTarget::onPointerUp)
      .Field("onDrag", &PointerTarget::onDrag);
}

} // namespace ui
