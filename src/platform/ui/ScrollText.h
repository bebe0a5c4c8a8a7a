#pragma once
// A long text read through a window: the text (from an asset, or set in data) is wrapped to
// the width of `display` and `display` shows as many lines as fit its height, from the current
// first line. The player scrolls by dragging over it, with the arrow keys while it has the
// keyboard focus (FocusNavigator), or with buttons bound to LineUp / LineDown / PageUp /
// PageDown. Paragraphs are kept; a blank line in the text is a blank line on screen.

#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/ui/Control.h"

namespace ui {

class Text;

class ScrollText : public Control {
public:
  // A text asset by resource path ("privacy/PrivacyPolicy" is assets/privacy/PrivacyPolicy.txt);
  // empty: `text` is shown.
  std::string textAsset;
  std::string text;
  // The widget the visible lines go to; its rect is the window.
  engine::Ref<Text> display;

  int FirstLine() const { return first_; }
  int LineCount() const { return static_cast<int>(lines_.size()); }
  int VisibleLines() const;
  // Moves the window by `lines` (negative: towards the start), kept inside the text.
  void Scroll(int lines);
  void LineUp() { Scroll(-1); }
  void LineDown() { Scroll(1); }
  void PageUp() { Scroll(-VisibleLines()); }
  void PageDown() { Scroll(VisibleLines()); }

  void OnEnabled() override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerDrag(const PointerEvent& e) override;

  // `source` broken into lines no wider than `width` pixels by `measure`, at spaces where it can.
  template <class Measure>
  static std::vector<std::string> Wrap(const std::string& source, float width, Measure&& measure);

  static void Describe(engine::TypeBuilder<ScrollText>& t);

private:
  void Layout();
  void Show();
  float LineHeight() const;

  std::vector<std::string> lines_;
  int first_ = 0;
  float dragged_ = 0.0f; // pixels dragged and not yet turned into lines
  float laidOutWidth_ = -1.0f;
};

template <class Measure>
std::vector<std::string> ScrollText::Wrap(const std::string& source, float width, Measure&& measure) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= source.size()) {
    const std::size_t end = source.find('\n', start);
    const std::string paragraph = source.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
      const std::size_t space = paragraph.find(' ', i);
      const std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
      const std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && measure(candidate) > width) {
        out.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      if (space == std::string::npos) break;
      i = space + 1;
    }
    out.push_back(line);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

} // namespace ui
