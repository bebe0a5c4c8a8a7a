#pragma once
// A line or block of text drawn inside the widget's rect.

#include <array>
#include <string>
#include <string_view>

#include <glm/vec4.hpp>

#include "platform/ui/NamedEnumCodec.h"
#include "platform/ui/Widget.h"

namespace ui {

// Where the text sits in its rect.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

inline constexpr std::array<std::string_view, 9> kTextAlignmentNames{
    "TopLeft", "Top", "TopRight", "Left", "Center", "Right", "BottomLeft", "Bottom", "BottomRight"};

} // namespace ui

template <>
struct engine::FieldCodec<ui::TextAlignment> : ui::NamedEnumCodec<ui::TextAlignment, &ui::kTextAlignmentNames> {};

namespace ui {

class Text : public Widget {
public:
  std::string text;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Height of a line in interface pixels.
  int fontSize = 14;
  // Font resource name; empty: the game's default font.
  std::string font;
  TextAlignment alignment = TextAlignment::TopLeft;

  // For scene-bound events (an input field's value shown live, for example).
  void SetText(std::string value) { text = std::move(value); }
  // The size the font is drawn at on this screen: fontSize times the interface scale, in whole
  // screen pixels (at least 1).
  int ShownFontSize() const;

  static void Describe(engine::TypeBuilder<Text>& t);
};

} // namespace ui
