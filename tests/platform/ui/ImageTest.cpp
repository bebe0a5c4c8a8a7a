#include "UiFixture.h"

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/engine/Assets.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiPainter.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include "support/TempDataFolder.h"

namespace ui {
namespace {

class ImageTest : public UiFixture {};

TEST_F(ImageTest, FillAmountStaysBetweenZeroAndOne) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float set, reads;
  } cases[] = {{0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.04f, 1.0f}, {7.0f, 1.0f}, {-0.5f, 0.0f}, {nan, 0.0f}};
  Image* img = Make("imgParkFill")->AddComponent<Image>();
  EXPECT_EQ(img->FillAmount(), 1.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "set " << c.set);
    img->SetFillAmount(c.set);
    EXPECT_EQ(img->FillAmount(), c.reads);
  }
}

TEST_F(ImageTest, UvWindowChoosesThePartOfTheSpriteDrawnAndFillsWithinIt) {
  Image* img = Place<Image>(Make("minimapRoads"), {0, 0}, {0, 0}, {10, 10}, {110, 60});
  img->sprite = "minimapRoads";
  img->uvMin = {0.25f, 0.5f};
  img->uvMax = {0.75f, 1.0f};
  const struct {
    FillMethod method;
    glm::vec2 cornerUv; // at the top-right corner drawn
  } cases[] = {{FillMethod::None, {0.75f, 1.0f}}, {FillMethod::Horizontal, {0.5f, 1.0f}}, {FillMethod::Vertical, {0.75f, 0.75f}}};
  for (const auto& c : cases) {
    img->fillMethod = c.method;
    img->SetFillAmount(c.method == FillMethod::None ? 1.0f : 0.5f);
    DrawList list;
    UiPainter::Paint(Engine(), list);
    ASSERT_EQ(list.Vertices().size(), 4u);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const DrawVertex& v : list.Vertices()) {
      lo = glm::min(lo, v.uv);
      hi = glm::max(hi, v.uv);
    }
    EXPECT_EQ(lo, img->uvMin);
    EXPECT_EQ(hi, c.cornerUv);
  }
}

TEST_F(ImageTest, PaintedWhereverAnEnabledOneHangsAndNotOnceHiddenOffOrGone) {
  // Trees without widgets are not walked: a picture must still show however it came to be
  // shown (made under a plain object, moved to another tree, its tree shown again).
  engine::Object* world = Make("City");
  Make("Building", world);
  engine::Object* canvas = Make("HudCanvas");
  Image* img = Place<Image>(Make("imgFuel", canvas), {0, 0}, {0, 0}, {0, 0}, {10, 10});
  engine::Object* sign = Make("Sign", Make("SignPost", world));
  Image* late = Place<Image>(sign, {0, 0}, {0, 0}, {20, 0}, {30, 10});
  auto quads = [&] {
    DrawList list;
    UiPainter::Paint(Engine(), list);
    return list.Vertices().size() / 4;
  };
  EXPECT_EQ(quads(), 2u);
  canvas->SetActive(false);
  EXPECT_EQ(quads(), 1u);
  canvas->SetActive(true);
  late->SetEnabled(false);
  EXPECT_EQ(quads(), 1u);
  late->SetEnabled(true);
  sign->GetTransform().SetParent(&canvas->GetTransform(), false);
  EXPECT_EQ(quads(), 2u);
  Engine().Destroy(img->GetObject().GetComponent<Image>());
  Step();
  EXPECT_EQ(quads(), 1u);
  Engine().Destroy(canvas);
  Step();
  EXPECT_EQ(quads(), 0u);
}

TEST_F(ImageTest, ARoundTurnedWindowStaysInsideTheDiscAndShowsThePictureTurned) {
  Image* img = Place<Image>(Make("minimapRoads"), {0, 0}, {0, 0}, {0, 0}, {100, 100});
  img->sprite = "minimapRoads";
  img->uvMin = {0.2f, 0.2f};
  img->uvMax = {0.4f, 0.4f};
  img->round = true;
  img->uvTurn = -90.0f; // the window's up points along +u: the picture's east shows at the top
  DrawList list;
  UiPainter::Paint(Engine(), list);
  ASSERT_FALSE(list.Vertices().empty());
  const glm::vec2 centre(50, 50);
  const DrawVertex* top = nullptr;
  for (const DrawVertex& v : list.Vertices()) {
    EXPECT_LE(glm::length(v.position - centre), 50.0f + 1e-3f);
    // Every point shows the picture at the window's centre plus its offset turned a quarter.
    const glm::vec2 q = (v.position - centre) / 100.0f;
    const glm::vec2 expected = glm::vec2(0.3f) + glm::vec2(q.y, -q.x) * 0.2f;
    EXPECT_NEAR(v.uv.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.uv.y, expected.y, 1e-4f);
    if (!top || v.position.y > top->position.y) top = &v;
  }
  // The disc reaches the rect's edge; its top shows the window's east edge.
  EXPECT_NEAR(top->position.y, 100.0f, 1e-3f);
  EXPECT_NEAR(top->uv.x, 0.4f, 1e-3f);
  EXPECT_NEAR(top->uv.y, 0.3f, 1e-3f);
}

TEST_F(ImageTest, ABorderKeepsTheCornersAtTheirSizeAndStretchesTheRest) {
  Image* img = Place<Image>(Make("TimerPanel"), {0, 0}, {0, 0}, {0, 0}, {200, 50});
  img->sprite = "plate";
  img->border = 16;
  DrawList list;
  UiPainter::Paint(Engine(), list);
  ASSERT_EQ(list.Vertices().size(), 36u); // nine quads
  // The bottom-left corner: 16 px of the rect, a quarter of the sprite.
  const DrawVertex* v = list.Vertices().data();
  glm::vec2 lo(1e9f), hi(-1e9f), uvHi(-1e9f);
  for (int i = 0; i < 4; ++i) {
    lo = glm::min(lo, v[i].position);
    hi = glm::max(hi, v[i].position);
    uvHi = glm::max(uvHi, v[i].uv);
  }
  EXPECT_EQ(lo, glm::vec2(0, 0));
  EXPECT_EQ(hi, glm::vec2(16, 16));
  EXPECT_EQ(uvHi, glm::vec2(0.25f, 0.25f));
  // Smaller than two borders: the corners meet in the middle and nothing is drawn twice.
  img->offsetMax = {20, 50};
  UiPainter::Paint(Engine(), list);
  EXPECT_EQ(list.Vertices().size(), 24u);
  float area = 0;
  for (std::size_t i = 0; i + 3 < list.Vertices().size(); i += 4) {
    glm::vec2 a(1e9f), b(-1e9f);
    for (std::size_t k = i; k < i + 4; ++k) {
      a = glm::min(a, list.Vertices()[k].position);
      b = glm::max(b, list.Vertices()[k].position);
    }
    area += (b.x - a.x) * (b.y - a.y);
  }
  EXPECT_FLOAT_EQ(area, 20.0f * 50.0f);
}

TEST_F(ImageTest, NativeSizeIsTheSpriteSizeAboutThePivot) {
  SpriteInfo::Define("btnPlay", {200, 80});
  Image* img = Place<Image>(Make("imgPlay"), {0.5f, 0.5f}, {0.5f, 0.5f}, {-10, -10}, {10, 10});
  img->pivot = {1, 0}; // the bottom-right corner stays at (650, 350)

  img->sprite = "btnPlay";
  EXPECT_EQ(img->SpriteSize(), glm::vec2(200, 80));
  EXPECT_TRUE(img->SetNativeSize());
  EXPECT_TRUE(SameRect(img->ScreenRect(), {{450, 350}, {650, 430}}));

  // An unknown sprite has size 0 and leaves the rect alone.
  img->sprite = "missingSprite";
  EXPECT_EQ(img->SpriteSize(), glm::vec2(0, 0));
  EXPECT_FALSE(img->SetNativeSize());
  EXPECT_TRUE(SameRect(img->ScreenRect(), {{450, 350}, {650, 430}}));
}

TEST_F(ImageTest, SpriteSizeComesFromThePngInTheAssets) {
  testsupport::TempDataFolder assets;
  const std::filesystem::path oldRoot = engine::Assets::Root();
  engine::Assets::SetRoot(assets.path());
  std::filesystem::create_directories(assets.path() / "sprites");
  {
    // Signature, then the IHDR chunk: length 13, "IHDR", width 300, height 45 (big-endian).
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0x01, 0x2c, 0, 0, 0, 45, 8, 6, 0, 0, 0};
    std::ofstream(assets.path() / "sprites" / "imgFuel.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof(png));
    std::ofstream(assets.path() / "sprites" / "notAPng.png") << "hello, this is not an image at all";
  }
  EXPECT_EQ(SpriteInfo::Find("imgFuel").size, glm::vec2(300, 45));
  EXPECT_FALSE(SpriteInfo::Find("notAPng").Exists());
  EXPECT_FALSE(SpriteInfo::Find("absent").Exists());
  // A size defined by code wins over the asset.
  SpriteInfo::Define("imgFuel", {10, 10});
  EXPECT_EQ(SpriteInfo::Find("imgFuel").size, glm::vec2(10, 10));
  engine::Assets::SetRoot(oldRoot);
}

} // namespace
} // namespace ui
