/*
 * Wraps a long text once into lines_ and then shows a slice of it that starts at first_. Layout
 * does the wrapping and ends in Scroll, which clamps first_ and calls Show to write the slice into
 * the display. Drags, buttons and paging all go through Scroll, so it is also where a changed
 * width is noticed.
 */
#include "platform/ui/ScrollText.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/ui/DrawFont.h"
#include "platform/ui/Text.h"

namespace ui {

float ScrollText::LineHeight() const {
  const Text* d = display.Get();
  if (!d) return 1.0f;
  // At least 1, because the result is used as a divisor for both the window height and the drag
  // distance.
  if (const DrawFont* font = DrawFont::Find(d->font, d->ShownFontSize())) return std::max(1.0f, font->LineHeight());
  return static_cast<float>(d->ShownFontSize()) * 1.2f;
}

int ScrollText::VisibleLines() const {
  const Text* d = display.Get();
  if (!d) return 0;
  // A rect 110 high with lines of 20 shows 5. The minimum of 1 keeps paging moving even in a rect
  // lower than one line.
  return std::max(1, static_cast<int>(std::floor(d->ScreenRect().Height() / LineHeight())));
}

void ScrollText::OnEnabled() {
  // Text set in data wins over the asset, and text once loaded stays, so enabling again does not
  // read the file again.
  if (!textAsset.empty() && text.empty()) {
    if (auto loaded = engine::Assets::LoadText(textAsset, ".txt")) text = std::move(*loaded);
    else engine::Log::Error("ScrollText: no text asset " + textAsset);
  }
  Layout();
}

void ScrollText::Layout() {
  const Text* d = display.Get();
  if (!d) return;
  const float width = d->ScreenRect().Width();
  const DrawFont* font = DrawFont::Find(d->font, d->ShownFontSize());
  const float average = static_cast<float>(d->ShownFontSize()) * 0.55f; // without a font: a fair guess
  lines_ = Wrap(text, width, [&](const std::string& s) {
    return font ? font->Measure(s) : average * static_cast<float>(s.size());
  });
  // Must be set before Scroll, which would otherwise see a different width and call Layout again.
  laidOutWidth_ = width;
  Scroll(0);
}

void ScrollText::Scroll(int lines) {
  if (const Text* d = display.Get(); d && d->ScreenRect().Width() != laidOutWidth_) {
    laidOutWidth_ = d->ScreenRect().Width(); // the screen was resized: wrap again
    Layout();
    return;
  }
  // For 100 lines with 20 visible the last start is 80. A text shorter than the window gives 0, so
  // it cannot scroll.
  const int last = std::max(0, LineCount() - VisibleLines());
  first_ = std::clamp(first_ + lines, 0, last);
  Show();
}

void ScrollText::Show() {
  Text* d = display.Get();
  if (!d) return;
  std::string shown;
  const int end = std::min(LineCount(), first_ + VisibleLines());
  for (int i = first_; i < end; ++i) {
    if (i > first_) shown += '\n';
    shown += lines_[static_cast<std::size_t>(i)];
  }
  d->text = std::move(shown);
}

void ScrollText::OnPointerDown(const PointerEvent& e) {
  Control::OnPointerDown(e);
  // Drops the part of a line left over from the previous drag.
  dragged_ = 0.0f;
}

void ScrollText::OnPointerDrag(const PointerEvent& e) {
  // Dragging up brings later lines into view, as on a phone.
  dragged_ += e.delta.y;
  const float h = LineHeight();
  // The cast truncates towards zero, so both directions behave alike: 50 pixels at a height of 20
  // scroll 2 lines and leave 10 for the next move.
  const int lines = static_cast<int>(dragged_ / h);
  if (lines == 0) return;
  dragged_ -= static_cast<float>(lines) * h;
  Scroll(lines);
}

void ScrollText::Describe(engine::TypeBuilder<ScrollText>& t) {
  DescribeControl(t);
  t.Field("textAsset", &ScrollText::textAsset).Field("text", &ScrollText::text).Field("display", &ScrollText::display);
  t.Method("LineUp", &ScrollText::LineUp)
      .Method("LineDown", &ScrollText::LineDown)
      .Method("PageUp", &ScrollText::PageUp)
      .Method("PageDown", &ScrollText::PageDown);
}

} // namespace ui
