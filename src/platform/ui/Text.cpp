#include "platform/ui/Text.h"

namespace ui {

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
