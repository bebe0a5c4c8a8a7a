/*
 * Works out a text's size on screen and lists what scenes can reach by name.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UiScreen.h"

namespace ui {

int Text::ShownFontSize() const {
  // Rounds to the nearest pixel: 14 at scale 1.25 is 17.5, giving 18.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * UiScreen::ScaleOf(GetEngine()))));
}

void Text::Describe(engine::TypeBuilder<Text>& t) {
  DescribeLayout(t);
  t.Field("text", &Text::text)
      .Field("color", &Text::color)
      .Field("fontSize", &Text::fontSize)
      .Field("font", &Text::font)
      .Field("alignment", &Text::alignment);
  t.Method("SetText", &Text::SetText);
}

} // namespace ui
