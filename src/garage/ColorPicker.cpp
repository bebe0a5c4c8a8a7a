/*
 * Draws a picture as a held button and reads the colour under the pointer from the picture's
 * source pixels. OnCreated looks the picture up and takes its size; OnGui then places it each time
 * and, while it is pressed, updates setColor and lastSetColor.
 */
#include "garage/ColorPicker.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Gui.h"
#include "platform/ui/UiScreen.h"

void ColorPicker::OnCreated() {
  displayPicker_ = colorPicker.empty() ? nullptr : render::TextureLibrary::Find(colorPicker);
  if (!displayPicker_) {
    if (!colorPicker.empty()) engine::Log::Warning("colour picker image not found: " + colorPicker);
    return;
  }
  textureWidth = displayPicker_->SourceSize().x;
  textureHeight = displayPicker_->SourceSize().y;
}

void ColorPicker::OnGui() {
  const glm::vec2 screen = ui::UiScreen::SizeOf(GetEngine());
  const glm::vec2 anchor = ColorPicker_ForPos ? ColorPicker_ForPos->ScreenPosition() : glm::vec2(0.0f);
  // The picture and its place scale with the interface (1 at 1280x720).
  const float scale = ui::UiScreen::ScaleOf(GetEngine());
  // With a 1280x720 screen, scale 1 and an anchor at (300, 400), the picture's top left corner
  // lands at (200, 240).
  positionLeft = static_cast<int>(screen.x - anchor.x - 780.0f * scale);
  positionTop = static_cast<int>(screen.y - anchor.y - 80.0f * scale);
  // The position above is updated even while the picker is hidden.
  if (!showPicker || !displayPicker_ || textureWidth <= 0 || textureHeight <= 0) return;
  const ui::Rect rect{glm::vec2(static_cast<float>(positionLeft), static_cast<float>(positionTop)),
                      glm::vec2(static_cast<float>(positionLeft) + static_cast<float>(textureWidth) * scale,
                                static_cast<float>(positionTop) + static_cast<float>(textureHeight) * scale)};
  if (!ui::Gui::RepeatButton(rect, colorPicker)) return;
  // The pointer in screen pixels, origin at the bottom-left.
  const glm::vec2 pointer = ui::UiScreen::GuiToScreen(ui::Gui::PointerPosition(), screen.y);
  clickDown = true;
  const int column = static_cast<int>(std::floor((pointer.x - static_cast<float>(positionLeft)) / scale));
  // From the image's bottom.
  int row = static_cast<int>(std::floor((pointer.y - screen.y + static_cast<float>(positionTop)) / scale));
  // Read with wrap-around, like a repeating texture.
  const int w = textureWidth, h = textureHeight;
  // The remainder of a negative number is negative in C++, hence the added width: -3 with width 8
  // becomes 5.
  const int cx = ((column % w) + w) % w;
  // Inside the picture the row comes out negative, counted down from the top edge, and the wrap
  // turns it into a row from the bottom. With height 256, 30 pixels below the top gives -30, then
  // 226, and bitmap row 29.
  row = ((row % h) + h) % h;
  const render::Bitmap& pixels = displayPicker_->Source();
  const glm::u8vec4 c = pixels.At(cx, h - 1 - row); // bitmap rows run from the top
  setColor = glm::vec4(c) / 255.0f;
  lastSetColor = setColor;
}
