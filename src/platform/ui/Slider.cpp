/*
 * Holds a raw value and constrains it on every read, so changes to the range or to loaded data
 * take effect without a set. Pointer input becomes a fraction of the track, then a value, and ends
 * in Store like any other set. Store also moves the fill and the handle, before any handler is
 * called.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Object.h"

namespace ui {

float Slider::Constrain(float value) const {
  // A range written backwards still constrains (and std::clamp needs lo <= hi).
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  const float v = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
  // Signed on purpose: with min 10, max 0 and value 7.5 this gives -2.5 / -10 = 0.25, so a
  // backwards range still runs left to right.
  const float range = maxValue - minValue;
  if (range == 0.0f) return 0.0f;
  return std::clamp((Value() - minValue) / range, 0.0f, 1.0f);
}

bool Slider::Store(float value) {
  // std::clamp would let NaN through, so it is refused before anything is stored.
  if (std::isnan(value)) return false;
  // Compared with the constrained value, not the raw field: with range 0..1, a loaded 5 already
  // reads as 1, so setting 1 reports no change.
  const float before = Value();
  value_ = Constrain(value);
  PlaceVisuals();
  return value_ != before;
}

void Slider::SetValue(float value) {
  if (Store(value)) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) { Store(value); }

void Slider::SetNormalizedValue(float fraction) { SetValue(minValue + (maxValue - minValue) * fraction); }

void Slider::OnEnabled() { PlaceVisuals(); }

void Slider::OnPointerDown(const PointerEvent& e) {
  Control::OnPointerDown(e);
  FollowPointer(e);
}

void Slider::OnPointerDrag(const PointerEvent& e) { FollowPointer(e); }

void Slider::FollowPointer(const PointerEvent& e) {
  if (!IsInteractive()) return;
  const Widget* track = Graphic();
  if (!track) return;
  const Rect r = track->ScreenRect();
  if (r.Width() <= 0.0f) return;
  // On a track starting at x 100 and 200 wide, a pointer at 150 gives 0.25. The clamp lets a drag
  // past either end hold the end value.
  SetNormalizedValue(std::clamp((e.position.x - r.min.x) / r.Width(), 0.0f, 1.0f));
}

void Slider::PlaceVisuals() {
  const float f = NormalizedValue();
  if (Widget* fill = fillRect.Get()) fill->anchorMax.x = f;
  if (Widget* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = f;
}

void Slider::Describe(engine::TypeBuilder<Slider>& t) {
  DescribeControl(t);
  t.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);
  t.Method("SetValue", &Slider::SetValue);
}

} // namespace ui
