#pragma once
// Base of every retained UI element: a rectangle laid out by anchors inside its parent's rect,
// and whether it catches the pointer.
//
// Layout: the parent rect is the screen rect of the nearest ancestor object that has a widget,
// or the whole screen. anchorMin and anchorMax pick two points of the parent rect as fractions
// (0..1, per axis; (0, 0) is the bottom-left corner); offsetMin and offsetMax move the widget's
// bottom-left and top-right corners from those points, in pixels:
//
//   min = parent.min + parent.size * anchorMin + offsetMin
//   max = parent.min + parent.size * anchorMax + offsetMax
//
// Offsets are interface pixels: times the screen's interface scale (UiScreen::Scale, 1 unless
// the screen has a reference size).
//
// Equal anchors give a fixed-size box pinned to one point of the parent; anchors (0, 0)-(1, 1)
// with zero offsets (the default) fill the parent. The pivot (fractions of the widget's own
// rect) is the point that stays put when the size changes, and the widget's screen position.
// The object's transform plays no part in UI layout.
//
// Plain widgets (type "Widget" in scene data) are invisible boxes: a panel to lay children out
// in, or a pointer catcher.

#include <cstddef>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/Rect.h"

namespace ui {

class Widget : public engine::Component {
public:
  glm::vec2 anchorMin{0.0f, 0.0f};
  glm::vec2 anchorMax{1.0f, 1.0f};
  glm::vec2 offsetMin{0.0f, 0.0f};
  glm::vec2 offsetMax{0.0f, 0.0f};
  glm::vec2 pivot{0.5f, 0.5f};
  // Whether pointer hit testing sees this widget (a label over a button usually keeps it:
  // events go on to the button).
  bool raycastTarget = true;

  // The rect in screen pixels (origin bottom-left).
  Rect ScreenRect() const;
  // The rect the anchors refer to.
  Rect ParentRect() const;
  // The pivot point on screen.
  glm::vec2 ScreenPosition() const;
  glm::vec2 Size() const { return ScreenRect().Size(); }
  // Resizes about the pivot by moving the offsets (stretched anchors included); `size` in screen
  // pixels.
  void SetSize(glm::vec2 size);

  // Every effectively enabled widget is listed in its engine (Engine::Listed), so the
  // interface can be painted without walking objects that hold none.
  ~Widget() override;
  // Final: a widget's own enable hook would have to remember to list it.
  void OnEnabled() final;
  void OnDisabled() final;
  static const std::vector<Widget*>& AllEnabled(engine::Engine& engine);

  static void Describe(engine::TypeBuilder<Widget>& t) { DescribeLayout(t); }

protected:
  // The layout fields, for the tables of derived widgets.
  template <class T>
  static void DescribeLayout(engine::TypeBuilder<T>& t) {
    t.Field("anchorMin", &Widget::anchorMin)
        .Field("anchorMax", &Widget::anchorMax)
        .Field("offsetMin", &Widget::offsetMin)
        .Field("offsetMax", &Widget::offsetMax)
        .Field("pivot", &Widget::pivot)
        .Field("raycastTarget", &Widget::raycastTarget);
  }

private:
  void Unlist();

  std::ptrdiff_t slot_ = -1; // index in the engine's list of enabled widgets
};

} // namespace ui
