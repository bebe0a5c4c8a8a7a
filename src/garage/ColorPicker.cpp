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
  positionLeft = static_cast<int>(screen.x - anchor.x) - 780;
  positionTop = static_cast<int>(screen.y - anchor.y) - 80;
  if (!showPicker || !displayPicker_ || textureWidth <= 0 || textureHeight <= 0) return;
  const ui::Rect rect{glm::vec2(static_cast<float>(positionLeft), static_cast<float>(positionTop)),
                      glm::vec2(static_cast<float>(positionLeft + textureWidth),
                                static_cast<float>(positionTop + textureHeight))};
  if (!ui::Gui::RepeatButton(rect, colorPicker)) return;
  // The pointer in screen pixels, origin at the bottom-left.
  const glm::vec2 pointer = ui::UiScreen::GuiToScreen(ui::Gui::PointerPosition(), screen.y);
  clickDown = true;
  const int column = static_cast<int>(pointer.x) - positionLeft;
  int row = static_cast<int>(pointer.y) - static_cast<int>(screen.y) + positionTop; // from the image's bottom
  // Read with wrap-around, like a repeating texture.
  const int w = textureWidth, h = textureHeight;
  const int cx = ((column % w) + w) % w;
  row = ((row % h) + h) % h;
  const render::Bitmap& pixels = displayPicker_->Source();
  const glm::u8vec4 c = pixels.At(cx, h - 1 - row); // bitmap rows run from the top
  setColor = glm::vec4(c) / 255.0f;
  lastSetColor = setColor;
}
