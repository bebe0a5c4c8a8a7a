#pragma once
// A sprite (or a plain colour block without one) drawn in the widget's rect, tinted by
// `color`. With a fill method, only the fillAmount part of it is drawn: a progress bar
// (horizontal or vertical, from the left or bottom) or a radial timer (a full turn). uvMin and
// uvMax choose the part of the sprite shown (0..1, v up; the whole sprite by default): a map
// that scrolls under a fixed frame shows a moving window of one big picture; uvTurn turns that
// window about its centre (a map turning under a fixed frame). A border draws it nine-sliced;
// `round` draws the disc inscribed in the rect instead of the rect (a round map).

#include <array>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/ui/NamedEnumCodec.h"
#include "platform/ui/Widget.h"

namespace ui {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

inline constexpr std::array<std::string_view, 4> kFillMethodNames{"None", "Horizontal", "Vertical", "Radial360"};

} // namespace ui

template <>
struct engine::FieldCodec<ui::FillMethod> : ui::NamedEnumCodec<ui::FillMethod, &ui::kFillMethodNames> {};

namespace ui {

class Image : public Widget {
public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  // Sprite resource name (see SpriteInfo); empty draws a plain block of `color`.
  std::string sprite;
  FillMethod fillMethod = FillMethod::None;
  glm::vec2 uvMin{0.0f, 0.0f};
  glm::vec2 uvMax{1.0f, 1.0f};
  // Nine-slice drawing (no fill method): the sprite's corners, `borderUv` of it on each side,
  // keep `border` screen pixels whatever the rect's size; the edges and the middle stretch. So
  // one rounded plate frames panels of any shape. 0 draws the sprite stretched whole.
  float border = 0.0f;
  float borderUv = 0.25f;
  // Degrees, counter-clockwise: the uv window turned about its centre, so the picture shows
  // turned the other way (no fill method, no border).
  float uvTurn = 0.0f;
  // Drawn as the disc (an ellipse in a rect that is not square) inscribed in the rect, the
  // picture cut round with it (no fill method, no border).
  bool round = false;

  // 0..1: what part of the image a fill method draws. Always reads inside 0..1, whatever
  // was set (NaN reads as 0).
  float FillAmount() const;
  void SetFillAmount(float amount);

  // The sprite's size in pixels (0 when it is unknown).
  glm::vec2 SpriteSize() const;
  // Sizes the rect to the sprite's pixel size, about the pivot. Does nothing (false) when the
  // sprite is unknown.
  bool SetNativeSize();

  static void Describe(engine::TypeBuilder<Image>& t);

private:
  float fillAmount_ = 1.0f;
};

} // namespace ui
