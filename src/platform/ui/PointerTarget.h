#pragma once
// Pointer events as scene-bindable events, for objects whose reaction is data (a tab that
// selects itself, a panel that closes when tapped, a turntable dragged by a swipe). Needs a
// widget on the object (or below it) to be hit.

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/PointerHandler.h"

namespace ui {

class PointerTarget : public engine::Component, public PointerHandler {
public:
  engine::Event<> onPointerClick;
  engine::Event<> onPointerEnter;
  engine::Event<> onPointerExit;
  engine::Event<> onPointerDown;
  engine::Event<> onPointerUp;
  // Pointer movement in pixels since the last drag event.
  engine::Event<glm::vec2> onDrag;

  void OnPointerEnter(const PointerEvent& e) override;
  void OnPointerExit(const PointerEvent& e) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;

  static void Describe(engine::TypeBuilder<PointerTarget>& t);
};

} // namespace ui
