// The interface drawn over the scene: panels and images with their fills, sprites, TrueType
// text and its alignment, the looks of a button's states, and the caret of a focused field.
// The window is 160 x 120; screen points have their origin at the bottom-left.

#include "RenderFixture.h"
#include "platform/ui/Button.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/DrawFont.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/UiInput.h"
#include "support/TempAssets.h"

namespace render {
namespace {

constexpr glm::vec4 kBlack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kWhite{1, 1, 1, 1};

// Asks for a textured repeat button in every GUI pass while `on`.
class RepeatButtonProbe : public engine::Component {
public:
  // GUI space (origin top-left, y down): the left half of the top half of the 160 x 120 window.
  static inline const ui::Rect kRect{{0, 0}, {80, 60}};
  void OnGui() override {
    if (on) ui::Gui::RepeatButton(kRect, "pedal");
  }
  bool on = true;
};

class InterfaceDrawTest : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // The window is tiny: its pixels are interface pixels, so sizes here read as drawn.
    if (!IsSkipped()) ui::UiScreen::Of(Engine()).SetReferenceSize({0, 0});
  }

  // A widget of type W filling the given fractions of the screen.
  template <class W>
  W* Place(const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax, engine::Object* parent = nullptr) {
    engine::Object* o = Engine().CreateObject(name);
    if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);
    W* w = o->AddComponent<W>();
    w->anchorMin = anchorMin;
    w->anchorMax = anchorMax;
    return w;
  }
  ui::Image* Panel(const std::string& name, glm::vec2 a, glm::vec2 b, glm::vec4 color,
                   engine::Object* parent = nullptr) {
    ui::Image* i = Place<ui::Image>(name, a, b, parent);
    i->color = color;
    return i;
  }
  // The sprite "halves": red on its left, green on its right.
  static bool WriteHalvesSprite(const testsupport::TempAssets& assets) {
    Bitmap sprite(2, 1);
    sprite.Set(0, 0, {255, 0, 0, 255});
    sprite.Set(1, 0, {0, 255, 0, 255});
    std::filesystem::create_directories(assets.path() / "sprites");
    return sprite.WritePng(assets.path() / "sprites" / "halves.png");
  }
  // The picture's pixel at a screen point.
  static glm::vec4 At(const Bitmap& b, glm::vec2 screen) {
    return Color(b, {static_cast<int>(screen.x), kHeight - 1 - static_cast<int>(screen.y)});
  }
  // How many pixels of `rect` (screen) are brighter than half.
  static int Bright(const Bitmap& b, ui::Rect r, float* centreX = nullptr) {
    int n = 0;
    float sum = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
      for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x)
        if (At(b, {x, y}).g > 0.5f) {
          ++n;
          sum += static_cast<float>(x);
        }
    if (centreX) *centreX = n ? sum / static_cast<float>(n) : 0;
    return n;
  }
};

TEST_F(InterfaceDrawTest, PanelsImagesAndFillsCoverWhatTheyShould) {
  // No camera: the interface still draws (menus without a 3D view).
  Panel("pnlBack", {0, 0}, {1, 1}, kBlack);
  Panel("imgLeft", {0, 0}, {0.5f, 0.5f}, kRed);
  ui::Image* bar = Panel("imgFuel", {0, 0.5f}, {1, 0.75f}, kGreen);
  bar->fillMethod = ui::FillMethod::Horizontal;
  bar->SetFillAmount(0.25f);
  ui::Image* timer = Panel("imgTimer", {0.5f, 0}, {1, 0.5f}, kGreen);
  timer->fillMethod = ui::FillMethod::Radial360;
  timer->SetFillAmount(0.25f); // a quarter turn clockwise from the top: the top-right quarter
  Panel("imgGlass", {0.9f, 0.9f}, {1, 1}, glm::vec4(1, 1, 1, 0.5f));

  const Bitmap& b = Frame();
  EXPECT_THAT(At(b, {40, 30}), NearColor(kRed, 0.02f));
  EXPECT_THAT(At(b, {20, 75}), NearColor(kGreen, 0.02f)); // inside the first quarter of the bar
  EXPECT_THAT(At(b, {60, 75}), NearColor(kBlack, 0.02f));
  EXPECT_THAT(At(b, {140, 50}), NearColor(kGreen, 0.02f)); // timer: up and right of its centre
  EXPECT_THAT(At(b, {100, 50}), NearColor(kBlack, 0.02f)); // up and left
  EXPECT_THAT(At(b, {140, 10}), NearColor(kBlack, 0.02f)); // down and right
  EXPECT_THAT(At(b, {155, 115}), NearColor(glm::vec4(0.5f, 0.5f, 0.5f, 1), 0.03f)); // half see-through
  EXPECT_GE(renderer_->LastStats().interfaceDrawCalls, 1);
}

TEST_F(InterfaceDrawTest, SpritesComeFromTheAssetsFolder) {
  testsupport::TempAssets assets(headless_->data().path());
  ASSERT_TRUE(WriteHalvesSprite(assets));
  ui::Image* img = Panel("imgIcon", {0, 0}, {1, 1}, kWhite);
  img->sprite = "halves";
  const Bitmap& b = Frame();
  EXPECT_THAT(At(b, {20, 60}), NearColor(kRed, 0.05f));
  EXPECT_THAT(At(b, {140, 60}), NearColor(kGreen, 0.05f));
}

TEST_F(InterfaceDrawTest, ARotatedWidgetTurnsAboutItsCentreWithItsChildren) {
  Panel("pnlBack", {0, 0}, {1, 1}, kBlack);
  // A standing bar (x 72..88, y 30..90) with a red tip at its top.
  ui::Image* bar = Panel("imgBar", {0.45f, 0.25f}, {0.55f, 0.75f}, kGreen);
  Panel("imgTip", {0, 0.8f}, {1, 1}, kRed, &bar->GetObject());
  bar->GetTransform().SetLocalEulerAngles({0, 0, 90}); // a quarter turn anticlockwise
  const Bitmap& b = Frame();
  EXPECT_THAT(At(b, {55, 60}), NearColor(kRed, 0.05f));    // the tip now points left
  EXPECT_THAT(At(b, {100, 60}), NearColor(kGreen, 0.05f)); // the bar lies across
  EXPECT_THAT(At(b, {80, 85}), NearColor(kBlack, 0.05f));  // nothing where the top was

  // A half turn about the vertical axis, seen face-on, mirrors the picture.
  testsupport::TempAssets assets(headless_->data().path());
  ASSERT_TRUE(WriteHalvesSprite(assets));
  Engine().Destroy(&bar->GetObject());
  ui::Image* img = Panel("imgIcon", {0, 0}, {1, 1}, kWhite);
  img->sprite = "halves";
  img->GetTransform().SetLocalEulerAngles({0, 180, 0});
  const Bitmap& m = Frame();
  EXPECT_THAT(At(m, {20, 60}), NearColor(kGreen, 0.05f));
  EXPECT_THAT(At(m, {140, 60}), NearColor(kRed, 0.05f));
}

TEST_F(InterfaceDrawTest, TextIsDrawnWithTheFontAndFollowsItsAlignment) {
  ASSERT_TRUE(ui::DrawFont::Find("", 24)) << "DejaVu Sans (fonts-dejavu-core) is needed";
  Panel("pnlBack", {0, 0}, {1, 1}, kBlack);
  ui::Text* t = Place<ui::Text>("txtTotalCoins", {0, 0}, {1, 1});
  t->text = "IIII";
  t->fontSize = 24;
  t->color = kGreen;
  const ui::Rect all{{0, 0}, {kWidth, kHeight}};
  struct Case {
    ui::TextAlignment alignment;
    float minX, maxX, minY, maxY; // where the ink's centre must be
  } cases[] = {
      {ui::TextAlignment::TopLeft, 0, 40, 90, 120},
      {ui::TextAlignment::Center, 60, 100, 40, 80},
      {ui::TextAlignment::BottomRight, 120, 160, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    t->alignment = c.alignment;
    const Bitmap& b = Frame();
    float cx = 0;
    const int ink = Bright(b, all, &cx);
    EXPECT_GT(ink, 40); // four strokes of a 24-pixel font
    EXPECT_LT(ink, 1000);
    EXPECT_GT(cx, c.minX);
    EXPECT_LT(cx, c.maxX);
    EXPECT_GT(Bright(b, {{0, c.minY}, {kWidth, c.maxY}}), ink * 9 / 10);
  }
}

TEST_F(InterfaceDrawTest, ButtonsLookPressedAndNotInteractable) {
  Panel("pnlBack", {0, 0}, {1, 1}, kBlack);
  ui::Image* face = Panel("btnRestart", {0.25f, 0.25f}, {0.75f, 0.75f}, kWhite);
  auto* button = face->GetObject().AddComponent<ui::Button>();
  const glm::vec2 centre(80, 60);
  EXPECT_THAT(At(Frame(), centre), NearColor(kWhite, 0.02f));
  ui::UiInput::Of(Engine()).Press(centre);
  EXPECT_THAT(At(Frame(), centre), NearColor(button->pressedColor, 0.02f));
  ui::UiInput::Of(Engine()).Release(centre);
  button->interactable = false;
  ui::UiInput::Of(Engine()).MoveTo({5, 5});
  // Disabled colour (0.6 grey at half alpha) over black.
  EXPECT_THAT(At(Frame(), centre), NearColor(glm::vec4(0.3f, 0.3f, 0.3f, 1), 0.03f));
}

TEST_F(InterfaceDrawTest, AFocusedFieldShowsACaretAfterItsText) {
  Panel("pnlBack", {0, 0}, {1, 1}, kBlack);
  ui::Image* box = Panel("inputName", {0, 0.25f}, {1, 0.75f}, glm::vec4(0, 0, 0, 1));
  auto* field = box->GetObject().AddComponent<ui::InputField>();
  ui::Text* shown = Place<ui::Text>("txtName", {0, 0}, {1, 1}, &box->GetObject());
  shown->color = kGreen;
  shown->fontSize = 20;
  shown->alignment = ui::TextAlignment::Left;
  field->textDisplay = shown;
  field->SetText("II");
  const ui::Rect all{{0, 0}, {kWidth, kHeight}};
  const int unfocused = Bright(Frame(), all);
  EXPECT_GT(unfocused, 0);
  field->Focus();
  ASSERT_TRUE(field->IsFocused());
  const int focused = Bright(Frame(), all); // real time is still under half a second: caret on
  EXPECT_GT(focused, unfocused + 10);
}

TEST(DrawFontText, DecodesUtf8AndMeasuresLines) {
  EXPECT_EQ(ui::DrawFont::Decode("A\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{'A', 0xE9, 0x20AC}));
  EXPECT_EQ(ui::DrawFont::Decode("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));
  const ui::DrawFont* f = ui::DrawFont::Find("", 16);
  if (!f) GTEST_SKIP() << "no DejaVu Sans here";
  EXPECT_GT(f->Measure("WWW"), f->Measure("iii"));
  EXPECT_NEAR(f->Measure("ab"), f->Measure("a") + f->Measure("b"), 1e-3);
  EXPECT_GT(f->Ascent(), 0);
  EXPECT_LT(f->Descent(), 0);
  EXPECT_EQ(f, ui::DrawFont::Find("", 16));
  EXPECT_EQ(f->GlyphFor(0x20AC).advance, f->GlyphFor('?').advance); // outside Latin-1
}

TEST_F(InterfaceDrawTest, ARepeatButtonShowsItsSpriteOverTheWidgetsWhileItIsAskedFor) {
  testsupport::TempAssets assets(headless_->data().path());
  Bitmap sprite(1, 1);
  sprite.Set(0, 0, {0, 255, 0, 255});
  std::filesystem::create_directories(assets.path() / "sprites");
  ASSERT_TRUE(sprite.WritePng(assets.path() / "sprites" / "pedal.png"));
  Panel("pnlBack", {0, 0}, {1, 1}, kRed); // under it: the widgets come first
  engine::TypeRegistry::Instance().Register<RepeatButtonProbe>("RepeatButtonProbe");
  auto* probe = Engine().CreateObject("Probe")->AddComponent<RepeatButtonProbe>();
  headless_->Step(); // started: in the GUI pass from the next frame

  const Bitmap& b = Frame();
  EXPECT_THAT(At(b, {40, 90}), NearColor(kGreen, 0.05f));  // inside the button (screen: y up)
  EXPECT_THAT(At(b, {120, 90}), NearColor(kRed, 0.05f));   // right of it
  EXPECT_THAT(At(b, {40, 30}), NearColor(kRed, 0.05f));    // below it
  probe->on = false;
  EXPECT_THAT(At(Frame(), {40, 90}), NearColor(kRed, 0.05f)); // not asked for: gone
}

} // namespace
} // namespace render
