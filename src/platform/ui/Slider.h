#pragma once
// A horizontal slider over a value range. The value always reads inside
// [minValue, maxValue] (rounded to a whole number with wholeNumbers); setting it raises
// onValueChanged only when the value actually changes. Values loaded from scene data, and
// SetValueWithoutNotify, never raise it: a screen can show stored settings first and attach
// its handlers after, without hearing its own set-up.
//
// The player sets it by pressing or dragging across the rect of its graphic, left (min) to
// right (max). fillRect and handleRect, when set, follow the value: the fill's right anchor
// and the handle's horizontal anchors sit at the value's fraction of the range.

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Control.h"

namespace ui {

class Slider : public Control {
public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  engine::Event<float> onValueChanged;
  engine::Ref<Widget> fillRect;
  engine::Ref<Widget> handleRect;

  float Value() const { return Constrain(value_); }
  // 0..1 across the range (0 for an empty range).
  float NormalizedValue() const;
  // NaN is ignored.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  void SetNormalizedValue(float fraction);

  void OnEnabled() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;

  static void Describe(engine::TypeBuilder<Slider>& t);

private:
  float Constrain(float value) const;
  // Stores the constrained value; true when it changed.
  bool Store(float value);
  void FollowPointer(const PointerEvent& e);
  void PlaceVisuals();

  float value_ = 0.0f;
};

} // namespace ui
