#pragma once
// Implemented by components that react to the pointer (alongside engine::Component, which must
// come first among the bases). UiInput finds the topmost raycast-target widget under the
// pointer and talks to the handlers on its object, or on the nearest ancestor object that has
// any, so a label over a button passes its events on to the button:
//
//  - enter / exit: whenever the object joins or leaves the hovered chain (the topmost widget's
//    object and its ancestors);
//  - down: to the handling object under the press; that object then receives drag (every
//    pointer move while held) and up (at the release, wherever it happens);
//  - click: after up, when the release is over that same object.
//
// Only effectively enabled handlers are called. All hooks are optional.

#include "platform/ui/PointerEvent.h"

namespace ui {

class PointerHandler {
public:
  virtual ~PointerHandler() = default;

  virtual void OnPointerEnter(const PointerEvent& /*e*/) {}
  virtual void OnPointerExit(const PointerEvent& /*e*/) {}
  virtual void OnPointerDown(const PointerEvent& /*e*/) {}
  virtual void OnPointerUp(const PointerEvent& /*e*/) {}
  virtual void OnPointerClick(const PointerEvent& /*e*/) {}
  virtual void OnPointerDrag(const PointerEvent& /*e*/) {}
};

} // namespace ui
