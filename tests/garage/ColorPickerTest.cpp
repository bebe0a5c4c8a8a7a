// The garage's colour picker: placed from its anchor (mirrored about the screen, as it lays
// itself out), drawn and read only while showPicker is set, and a held pointer picks the pixel
// under it counted from the picture's bottom edge; a press beside it picks nothing.

#include <memory>

#include <gtest/gtest.h>

#include "garage/ColorPicker.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/GuiDrawItems.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "support/HeadlessEngine.h"

namespace {

TEST(ColorPicker, PlacedFromItsAnchorPicksThePixelUnderAHeldPointer) {
  testsupport::HeadlessEngine h;
  engine::Engine& e = h.engine();
  // A 4 x 2 picture: the top row red, the bottom row a ramp of blue (bitmap rows from the top).
  render::Bitmap pixels(4, 2, {255, 0, 0, 255});
  for (int x = 0; x < 4; ++x) pixels.Set(x, 1, {0, 0, static_cast<std::uint8_t>(60 * x), 255});
  render::TextureLibrary::Add("textures/pickerTest", std::make_shared<render::Texture>("textures/pickerTest", pixels));

  // The anchor at screen (-600, 100) puts the picture's top-left at GUI (1280 + 600 - 780,
  // 720 - 100 - 80) = (1100, 540).
  engine::Object* anchorObject = e.CreateObject("ColorPicker_ForPos");
  auto* anchor = anchorObject->AddComponent<ui::Image>();
  anchor->anchorMin = anchor->anchorMax = {0, 0};
  anchor->offsetMin = {-601, 99};
  anchor->offsetMax = {-599, 101};
  engine::Object* pickerObject = e.CreateObject("colorPicker");
  pickerObject->SetActive(false);
  auto* picker = pickerObject->AddComponent<ColorPicker>();
  picker->colorPicker = "textures/pickerTest";
  picker->ColorPicker_ForPos = anchor;
  pickerObject->SetActive(true);
  ASSERT_EQ(picker->textureWidth, 4);
  ASSERT_EQ(picker->textureHeight, 2);

  ui::UiInput& input = ui::UiInput::Of(e);
  const float height = ui::UiScreen::SizeOf(e).y;
  auto screen = [height](float guiX, float guiY) { return ui::UiScreen::GuiToScreen({guiX, guiY}, height); };

  // Hidden: placed, but neither drawn nor read.
  h.Step(1);
  EXPECT_EQ(picker->positionLeft, 1100);
  EXPECT_EQ(picker->positionTop, 540);
  input.Press(screen(1102.5f, 540.5f));
  h.Step(1);
  EXPECT_FALSE(picker->clickDown);
  EXPECT_TRUE(ui::GuiDrawItems::Of(e).Items().empty());
  input.Release(screen(1102.5f, 540.5f));
  h.Step(1);

  picker->showPicker = true;
  struct Case {
    glm::vec2 gui;      // where the pointer is held
    glm::vec4 expected; // what is picked
  };
  const Case cases[] = {
      {{1100.5f, 540.5f}, {1, 0, 0, 1}},                 // the top row
      {{1103.5f, 541.5f}, {0, 0, 180.0f / 255.0f, 1}},   // the bottom row, last column
      {{1101.5f, 541.5f}, {0, 0, 60.0f / 255.0f, 1}},
  };
  for (const Case& c : cases) {
    input.Press(screen(c.gui.x, c.gui.y));
    h.Step(1);
    EXPECT_TRUE(picker->clickDown);
    EXPECT_EQ(picker->setColor, c.expected) << c.gui.x << ", " << c.gui.y;
    EXPECT_EQ(picker->lastSetColor, c.expected);
    input.Release(screen(c.gui.x, c.gui.y));
    h.Step(1);
  }
  ASSERT_FALSE(ui::GuiDrawItems::Of(e).Items().empty());
  EXPECT_EQ(ui::GuiDrawItems::Of(e).Items().front().sprite, "textures/pickerTest");

  // Beside the picture: the last colour stays.
  input.Press(screen(1090, 540.5f));
  h.Step(1);
  EXPECT_EQ(picker->setColor, cases[2].expected);
  input.Release(screen(1090, 540.5f));
  h.Step(1);

  // On a screen of twice the density the picture is twice as big, at twice the distances: the
  // bottom row's last colour is now two pixels square.
  ui::UiScreen::Of(e).SetSize({2560, 1440});
  ASSERT_EQ(ui::UiScreen::ScaleOf(e), 2.0f);
  const auto dense = [](float guiX, float guiY) { return ui::UiScreen::GuiToScreen({guiX, guiY}, 1440); };
  input.Press(dense(2200 + 7.5f, 1080 + 3.5f));
  h.Step(1);
  EXPECT_EQ(picker->positionLeft, 2200);
  EXPECT_EQ(picker->positionTop, 1080);
  EXPECT_EQ(picker->setColor, cases[1].expected);
  input.Release(dense(2200 + 7.5f, 1080 + 3.5f));
  h.Step(1);
  ui::UiScreen::Of(e).SetSize({1280, 720});
  render::TextureLibrary::Forget();
}

} // namespace
