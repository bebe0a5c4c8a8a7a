#pragma once
// Implemented by components that react to the pointer (alongside engine::Component, which must
// come first among the bases). UiInput finds the topmost raycast-target widget under the
// pointer and talks to the handlers on its object, or on the nearest ancestor object that has
// any, so a label over a button passes its events on to the button:
//
//  - enter / exit: whenever the object joins or leaves the primary pointer's hovered chain (the
//    topmost widget's object and its ancestors);
//  - down: to the handling object under the press; that object then receives drag (every move
//    of that pointer while held) and up (at that pointer's release, wherever it happens, or when
//    UiInput lets go of every pointer);
//  - click: after up, when the release is over that same object.
//
// Every pointer (PointerEvent::pointerId) presses, drags and releases on its own, so an object
// held by two fingers gets two downs, the drags of both, and two ups. A handler that is to
// follow one pointer only keeps the id its down came with.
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
