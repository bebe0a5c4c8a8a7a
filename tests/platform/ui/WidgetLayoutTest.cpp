#include "UiFixture.h"

#include <cmath>

#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"

namespace ui {
namespace {

class WidgetLayoutTest : public UiFixture {};

TEST_F(WidgetLayoutTest, AnchorsFollowTheScreenAndTheParentRect) {
  UiScreen::Of(Engine()).SetReferenceSize({0, 0}); // offsets as screen pixels at every size
  // The panel is a 400 x 100 box pinned 20 px above the bottom centre; it sits under a plain
  // grouping object, which layout looks through.
  engine::Object* group = Make("Group");
  engine::Object* panel = Make("pnlBar", group);
  Place<Widget>(panel, {0.5f, 0.0f}, {0.5f, 0.0f}, {-200, 20}, {200, 120});

  const struct {
    const char* name;
    bool inPanel;
    glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    Rect at720p, at1080p;
  } cases[] = {
      {"fills the screen by default", false, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {{0, 0}, {1280, 720}}, {{0, 0}, {1920, 1080}}},
      {"fixed box in the top-right corner", false, {1, 1}, {1, 1}, {-120, -70}, {-20, -20},
       {{1160, 650}, {1260, 700}}, {{1800, 1010}, {1900, 1060}}},
      {"top bar stretched across", false, {0, 1}, {1, 1}, {0, -80}, {0, 0}, {{0, 640}, {1280, 720}}, {{0, 1000}, {1920, 1080}}},
      {"fractions of the screen", false, {0.375f, 0.25f}, {0.625f, 0.75f}, {0, 0}, {0, 0},
       {{480, 180}, {800, 540}}, {{720, 270}, {1200, 810}}},
      {"panel itself", false, {0.5f, 0}, {0.5f, 0}, {-200, 20}, {200, 120}, {{440, 20}, {840, 120}}, {{760, 20}, {1160, 120}}},
      {"padded inside the panel", true, {0, 0}, {1, 1}, {10, 10}, {-10, -10}, {{450, 30}, {830, 110}}, {{770, 30}, {1150, 110}}},
      {"right half of the panel", true, {0.5f, 0}, {1, 1}, {0, 0}, {0, 0}, {{640, 20}, {840, 120}}, {{960, 20}, {1160, 120}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Widget* w = Place<Widget>(Make("w", c.inPanel ? panel : nullptr), c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax);
    UiScreen::Of(Engine()).SetSize({1280, 720});
    EXPECT_TRUE(SameRect(w->ScreenRect(), c.at720p));
    UiScreen::Of(Engine()).SetSize({1920, 1080});
    EXPECT_TRUE(SameRect(w->ScreenRect(), c.at1080p));
    UiScreen::Of(Engine()).SetSize({1280, 720});
  }
}

TEST_F(WidgetLayoutTest, UntilAWindowSaysOtherwiseTheDefaultSizeApplies) {
  Widget* w = Place<Widget>(Make("w"), {0, 0}, {1, 1});
  EXPECT_TRUE(SameRect(w->ScreenRect(), {{0, 0}, {UiScreen::kDefaultWidth, UiScreen::kDefaultHeight}}));
}

TEST_F(WidgetLayoutTest, ResizingKeepsThePivotInPlace) {
  const struct {
    glm::vec2 pivot;
    Rect expected; // a 100 x 40 box at (600, 300) grown to 160 x 80
  } cases[] = {
      {{0.5f, 0.5f}, {{570, 280}, {730, 360}}},
      {{0, 0}, {{600, 300}, {760, 380}}},
      {{1, 1}, {{540, 260}, {700, 340}}},
      {{0, 1}, {{600, 260}, {760, 340}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << ", " << c.pivot.y);
    // Stretched anchors on the screen's middle quarter, offsets making it 100 x 40 at (600, 300).
    Widget* w = Place<Widget>(Make("w"), {0.375f, 0.25f}, {0.625f, 0.75f}, {120, 120}, {-100, -200});
    w->pivot = c.pivot;
    const glm::vec2 fixedPoint = w->ScreenPosition();
    w->SetSize({160, 80});
    EXPECT_TRUE(SameRect(w->ScreenRect(), c.expected));
    EXPECT_EQ(w->ScreenPosition(), fixedPoint);
  }
}

// With a reference size the interface scales with the screen: a big or dense screen shows it
// as the reference does (the same share of the screen, text as tall), in eighths, 0.5 to 4.
TEST_F(WidgetLayoutTest, WithAReferenceSizeTheInterfaceScalesToTheScreen) {
  UiScreen& screen = UiScreen::Of(Engine());
  Widget* corner = Place<Widget>(Make("minimap"), {1, 1}, {1, 1}, {-216, -216}, {-16, -16});
  Text* label = Place<Text>(Make("txtSpeed"), {0.5f, 0}, {0.5f, 0}, {-50, 10}, {50, 40});
  label->fontSize = 20;
  EXPECT_EQ(screen.ReferenceSize(), glm::vec2(1280, 720)); // the platform's setup lays out for 720p
  screen.SetReferenceSize({0, 0});
  EXPECT_EQ(screen.Scale(), 1.0f); // no reference: pixels are interface pixels
  screen.SetSize({2560, 1440});
  EXPECT_EQ(screen.Scale(), 1.0f);
  screen.SetReferenceSize({1280, 720});
  const struct {
    glm::vec2 size;
    float scale;
  } cases[] = {
      {{1280, 720}, 1.0f},  {{1600, 720}, 1.0f},  {{1024, 768}, 0.75f}, {{1920, 1080}, 1.5f},
      {{2560, 1440}, 2.0f}, // a 1280 x 720 window on a screen of twice the density
      {{2400, 1080}, 1.5f}, // a phone
      {{300, 200}, 0.5f},   {{20000, 20000}, 4.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
    screen.SetSize(c.size);
    EXPECT_EQ(screen.Scale(), c.scale);
    EXPECT_TRUE(SameRect(corner->ScreenRect(), {c.size - 216.0f * c.scale, c.size - 16.0f * c.scale}));
    EXPECT_EQ(label->ShownFontSize(), static_cast<int>(std::lround(20.0f * c.scale)));
  }
  // Resizing works in screen pixels whatever the scale.
  screen.SetSize({2560, 1440});
  corner->SetSize({100, 60});
  EXPECT_EQ(corner->Size(), glm::vec2(100, 60));
  screen.SetReferenceSize({0, 0});
  EXPECT_EQ(screen.Scale(), 1.0f);
  screen.SetSize({1280, 720});
}

} // namespace
} // namespace ui
