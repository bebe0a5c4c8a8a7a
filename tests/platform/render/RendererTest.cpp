// The renderer draws known scenes into a small hidden window and the pictures are checked:
// colours where the shapes are, shared materials, texture offsets, shadows on and off, the
// extra camera taking over, batching, see-through colours, and the screenshot file.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <GL/glext.h>

#include "RenderFixture.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/ui/UiScreen.h"
#include "platform/engine/SceneLoad.h"
#include "platform/engine/SceneManager.h"
#include "support/TempAssets.h"
#include "support/TempDataFolder.h"

namespace render {
namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

class RendererTest : public RenderFixture {};

TEST_F(RendererTest, ShapesShowTheirColoursOnTheRightSide) {
  // Looking along +z: +x is to the right on screen, +y up.
  Camera* cam = MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  Shape("Left", "Box", {-3, 0, 0}, glm::vec3(2), kRed);
  Shape("Right", "Cylinder", {3, 0, 0}, glm::vec3(2), kBlue);
  Shape("Top", "Ramp", {0, 3, 0}, glm::vec3(2), kGreen);
  const Bitmap& b = Frame();
  ASSERT_EQ(b.Width(), kWidth);
  ASSERT_EQ(b.Height(), kHeight);
  // No sun, no environment: flat colours.
  EXPECT_THAT(Color(b, PixelOf(*cam, {-3, 0, -1})), NearColor(kRed, 0.02f));
  EXPECT_THAT(Color(b, PixelOf(*cam, {3, 0, -1})), NearColor(kBlue, 0.02f));
  EXPECT_THAT(Color(b, PixelOf(*cam, {0, 3, -1})), NearColor(kGreen, 0.02f));
  EXPECT_THAT(Color(b, {2, 2}), NearColor(kSky, 0.02f));
  EXPECT_LT(PixelOf(*cam, {-3, 0, -1}).x, kWidth / 2);
  EXPECT_LT(PixelOf(*cam, {0, 3, -1}).y, kHeight / 2);
}

TEST_F(RendererTest, AntiAliasingSoftensEdgesAndKeepsFlatColours) {
  Camera* cam = MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  Shape("Tilted", "Box", {0, 0, 0}, glm::vec3(4), kRed)->GetTransform().SetLocalEulerAngles({0, 0, 30});
  // Pixels that are neither the sky nor the box: the steps along its edges, blended.
  auto between = [](const Bitmap& b) {
    int n = 0;
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) {
        const glm::vec4 c = Color(b, {x, y});
        if (glm::length(c - kRed) > 0.1f && glm::length(c - kSky) > 0.1f) ++n;
      }
    return n;
  };
  const int hard = between(Frame());
  QualitySettings::SetAntiAliasing(true);
  const Bitmap& smooth = Frame();
  EXPECT_GT(between(smooth), hard + 20);
  EXPECT_THAT(Color(smooth, PixelOf(*cam, {0, 0, -2})), NearColor(kRed, 0.02f));
  EXPECT_THAT(Color(smooth, {2, 2}), NearColor(kSky, 0.02f));
  QualitySettings::SetAntiAliasing(false);
}

TEST_F(RendererTest, PictureOfItsOwnShowsTheSameSceneAtEveryScale) {
  // The automatic scale draws into a picture of its own from 100 % on (copied up as it is), so
  // its steps only change that picture's size: each scale must show the scene where it is.
  Camera* cam = MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  Shape("Left", "Box", {-3, 0, 0}, glm::vec3(2), kRed);
  Shape("Right", "Box", {3, 0, 0}, glm::vec3(2), kBlue);
  const Bitmap window = Frame();
  QualitySettings::SetAutoRenderScale(true);
  const Bitmap own = Frame();
  ASSERT_FLOAT_EQ(renderer_->RenderScale(), 1.0f) << "a new scene's first frames keep the scale";
  EXPECT_EQ(own.Pixels(), window.Pixels());
  QualitySettings::SetAutoRenderScale(false);
  for (const float scale : {0.9f, 0.5f}) {
    QualitySettings::SetRenderScale(scale);
    const Bitmap& b = Frame();
    EXPECT_THAT(Color(b, PixelOf(*cam, {-3, 0, -1})), NearColor(kRed, 0.02f)) << scale;
    EXPECT_THAT(Color(b, PixelOf(*cam, {3, 0, -1})), NearColor(kBlue, 0.02f)) << scale;
    EXPECT_THAT(Color(b, {2, 2}), NearColor(kSky, 0.02f)) << scale;
    EXPECT_THAT(Color(b, {kWidth - 3, kHeight - 3}), NearColor(kSky, 0.02f)) << scale;
  }
  QualitySettings::SetRenderScale(1.0f);
}

TEST(RenderScaleTest, FramesFarOverTheBudgetStepDownFurtherAtOnce) {
  const struct {
    float scale;
    double frameSeconds;
    float expected;
  } cases[] = {
      {1.0f, 0.034, 0.9f}, // just over 1/30 s: one step
      {1.0f, 0.040, 0.9f},
      {1.0f, 0.065, 0.7f}, // the area for 30 fps is half: three steps at once
      {0.7f, 0.040, 0.6f},
      {0.6f, 0.200, 0.5f}, // never below the least scale
      {0.5f, 0.100, 0.5f},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(Renderer::ScaleDown(c.scale, c.frameSeconds), c.expected, 1e-4f) << c.scale << " " << c.frameSeconds;
}

TEST_F(RendererTest, SeeThroughColoursBlendOverWhatIsBehindThemInAnyOrder) {
  Camera* cam = MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  // Made before the wall behind it: drawn after it all the same.
  Shape("Glass", "Box", {0, 0, -2}, glm::vec3(2), glm::vec4(1, 0, 0, 0.5f));
  Shape("Wall", "Box", {0, 0, 2}, {8, 8, 1}, kGreen);
  // Two panes over the wall on the right: the nearer one's colour is on top.
  Shape("Far pane", "Box", {3, 0, 0}, {1.5f, 1.5f, 0.2f}, glm::vec4(0, 0, 1, 0.5f));
  Shape("Near pane", "Box", {3, 0, -1}, {1.5f, 1.5f, 0.2f}, glm::vec4(1, 1, 1, 0.5f));
  const Bitmap& b = Frame();
  EXPECT_THAT(Color(b, PixelOf(*cam, {0, 0, -3})), NearColor(glm::vec4(0.5f, 0.5f, 0, 1), 0.03f));
  const glm::vec4 behind = kGreen * 0.5f + kBlue * 0.5f; // the far pane over the wall
  EXPECT_THAT(Color(b, PixelOf(*cam, {3, 0, -1.2f})), NearColor(behind * 0.5f + kWhite * 0.5f, 0.03f));
}

TEST_F(RendererTest, SunLightsFacesTowardsItAndFogHidesTheDistance) {
  Camera* cam = MakeCamera("Main", {0, 4, -10}, {0, 0, 0});
  cam->farClipPlane = 500;
  MakeSun({90, 0, 0})->shadows = false; // straight down
  auto* env = Make("Env")->AddComponent<Environment>();
  env->ambientColor = glm::vec3(0.2f);
  env->fog = false;
  Shape("Block", "Box", {0, 0, 0}, glm::vec3(4), kWhite);
  Shape("Far", "Box", {0, 0, 300}, glm::vec3(60), kRed);
  const Bitmap& lit = Frame();
  // Top face: ambient + full sun; front face (facing the camera, side-on to the sun): ambient.
  EXPECT_THAT(Color(lit, PixelOf(*cam, {0, 2, 0})), NearColor(glm::vec4(1), 0.03f));
  EXPECT_THAT(Color(lit, PixelOf(*cam, {0, 0, -2})), NearColor(glm::vec4(0.2f, 0.2f, 0.2f, 1), 0.03f));
  const glm::ivec2 far = PixelOf(*cam, {0, 5, 270});
  EXPECT_THAT(Color(lit, far), NearColor(glm::vec4(0.2f, 0, 0, 1), 0.03f));

  env->fog = true;
  env->fogColor = glm::vec3(0.9f, 0.9f, 0.9f);
  env->fogStart = 50;
  env->fogEnd = 200;
  const Bitmap& foggy = Frame();
  EXPECT_THAT(Color(foggy, far), NearColor(glm::vec4(0.9f, 0.9f, 0.9f, 1), 0.03f));
  EXPECT_THAT(Color(foggy, PixelOf(*cam, {0, 2, 0})), NearColor(glm::vec4(1), 0.03f));
}

TEST_F(RendererTest, FogFollowsTheDistanceToTheCameraAcrossTheViewAndInAnyViewport) {
  // A black wall in white fog: a pixel shows sqrt(fog) (encoded from linear light), and the fog
  // grows with the straight-line distance from the camera, not with the depth along the view,
  // so the wall's edges and corners are foggier than its middle.
  auto* env = Make("Env")->AddComponent<Environment>();
  env->ambientColor = glm::vec3(1.0f);
  env->fogColor = glm::vec3(1.0f);
  env->fogStart = 50;
  env->fogEnd = 200;
  Shape("Wall", "Box", {0, 0, 100}, {600, 400, 1}, glm::vec4(0, 0, 0, 1));
  Camera* cam = MakeCamera("Main", {0, 0, 0}, {0, 0, 1});
  cam->farClipPlane = 500;
  for (const glm::vec4 viewport : {glm::vec4(0, 0, 1, 1), glm::vec4(0.4f, 0.3f, 0.6f, 0.7f)}) {
    cam->viewport = viewport;
    const Bitmap& b = Frame();
    for (const glm::vec2 at : {glm::vec2(0, 0), glm::vec2(60, 0), glm::vec2(0, 45), glm::vec2(-60, -45), glm::vec2(55, 40)}) {
      const glm::vec3 point(at, 99.5f);
      const glm::ivec2 pixel = PixelOf(*cam, point);
      ASSERT_TRUE(pixel.x >= viewport.x * kWidth && pixel.x < (viewport.x + viewport.z) * kWidth &&
                  kHeight - 1 - pixel.y >= viewport.y * kHeight && kHeight - 1 - pixel.y < (viewport.y + viewport.w) * kHeight)
          << at.x << ", " << at.y;
      const float fog = std::clamp((glm::length(point) - 50.0f) / 150.0f, 0.0f, 1.0f);
      EXPECT_THAT(Color(b, pixel), NearColor(glm::vec4(glm::vec3(std::sqrt(fog)), 1), 0.02f))
          << "at " << at.x << ", " << at.y << " in the viewport from " << viewport.x << ", " << viewport.y;
    }
  }
}

TEST_F(RendererTest, SharedMaterialRepaintsEveryRendererAndAnInstanceOnlyItsOwn) {
  Camera* cam = MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  MeshRenderer* a = Shape("BodyA", "Box", {-3, 0, 0}, glm::vec3(2), kWhite);
  MeshRenderer* b = Shape("BodyB", "Box", {3, 0, 0}, glm::vec3(2), kWhite);
  a->material = b->material = "CarPaint";
  const std::shared_ptr<Material> paint = MaterialLibrary::Find("CarPaint");
  paint->SetColor("_Color", kGreen);
  Bitmap pic = Frame();
  EXPECT_THAT(Color(pic, PixelOf(*cam, {-3, 0, -1})), NearColor(kGreen, 0.02f));
  EXPECT_THAT(Color(pic, PixelOf(*cam, {3, 0, -1})), NearColor(kGreen, 0.02f));
  EXPECT_EQ(a->SharedMaterial(), paint);

  paint->SetColor("_Color", kBlue);
  b->MaterialInstance()->SetColor("_Color", kRed);
  pic = Frame();
  EXPECT_THAT(Color(pic, PixelOf(*cam, {-3, 0, -1})), NearColor(kBlue, 0.02f));
  EXPECT_THAT(Color(pic, PixelOf(*cam, {3, 0, -1})), NearColor(kRed, 0.02f));
  EXPECT_EQ(paint->GetColor("_Color"), kBlue);
}

TEST_F(RendererTest, TextureOffsetMovesThePicture) {
  // Straight down onto a plane: texture u runs along +x, the left half red, the right blue.
  Camera* cam = MakeCamera("Main", {0, 10, 0}, {0, 0, 0});
  cam->GetTransform().SetEulerAngles({90, 0, 0});
  MeshRenderer* ground = Shape("Water", "Plane", {0, 0, 0}, glm::vec3(40), kWhite);
  Bitmap halves(2, 1);
  halves.Set(0, 0, {255, 0, 0, 255});
  halves.Set(1, 0, {0, 0, 255, 255});
  auto texture = std::make_shared<Texture>("halves", halves);
  texture->smooth = false;
  ground->MaterialInstance()->SetMainTexture(texture);
  const glm::ivec2 leftSide = PixelOf(*cam, {-5, 0, 0}), rightSide = PixelOf(*cam, {5, 0, 0});
  ASSERT_LT(leftSide.x, rightSide.x);
  Bitmap pic = Frame();
  EXPECT_THAT(Color(pic, leftSide), NearColor(kRed, 0.02f));
  EXPECT_THAT(Color(pic, rightSide), NearColor(kBlue, 0.02f));

  ground->MaterialInstance()->SetTextureOffset("_MainTex", {0.5f, 0.0f});
  EXPECT_EQ(ground->MaterialInstance()->GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0.0f));
  pic = Frame();
  EXPECT_THAT(Color(pic, leftSide), NearColor(kBlue, 0.02f));
  EXPECT_THAT(Color(pic, rightSide), NearColor(kRed, 0.02f));
}

TEST_F(RendererTest, APaintedTextureKeepsNoPixelsAndPaintsThemAgainForANewTextureLimit) {
  Camera* cam = MakeCamera("Main", {0, 10, 0}, {0, 0, 0});
  cam->GetTransform().SetEulerAngles({90, 0, 0});
  MeshRenderer* ground = Shape("Water", "Plane", {0, 0, 0}, glm::vec3(40), kWhite);
  int paints = 0;
  auto paint = [&paints] { // 4x2, the left half red, the right blue
    ++paints;
    Bitmap b(4, 2, {255, 0, 0, 255});
    for (int y = 0; y < 2; ++y)
      for (int x = 2; x < 4; ++x) b.Set(x, y, {0, 0, 255, 255});
    return b;
  };
  auto texture = std::make_shared<Texture>("painted", paint, paint());
  texture->smooth = false;
  ground->MaterialInstance()->SetMainTexture(texture);
  const glm::ivec2 leftSide = PixelOf(*cam, {-5, 0, 0}), rightSide = PixelOf(*cam, {5, 0, 0});
  auto drawnRight = [&] {
    const Bitmap pic = Frame();
    EXPECT_THAT(Color(pic, leftSide), NearColor(kRed, 0.02f));
    EXPECT_THAT(Color(pic, rightSide), NearColor(kBlue, 0.02f));
  };
  drawnRight();
  EXPECT_FALSE(texture->HoldsPixels());
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(texture->SourceSize(), glm::ivec2(4, 2));

  QualitySettings::SetMasterTextureLimit(1);
  drawnRight();
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(texture->Size(), glm::ivec2(2, 1));
  EXPECT_FALSE(texture->HoldsPixels());

  // Someone reading the pixels gets them painted, and they are kept from then on.
  EXPECT_EQ(texture->Source().At(3, 1), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(paints, 3);
  QualitySettings::SetMasterTextureLimit(0);
  drawnRight();
  EXPECT_EQ(paints, 3);
  EXPECT_TRUE(texture->HoldsPixels());

  // A picture kept at its own size (the interface's, 3D text) is not painted again for a new
  // limit: it would go up unchanged.
  auto ownSize = std::make_shared<Texture>("own size", paint, paint());
  ownSize->smooth = false;
  ownSize->followsTextureLimit = false;
  ground->MaterialInstance()->SetMainTexture(ownSize);
  drawnRight();
  EXPECT_EQ(paints, 4);
  QualitySettings::SetMasterTextureLimit(2);
  drawnRight();
  EXPECT_EQ(paints, 4);
  EXPECT_EQ(ownSize->Size(), glm::ivec2(4, 2));
  QualitySettings::SetMasterTextureLimit(0);
}

TEST_F(RendererTest, AWhitePictureGoesUpAsItsAlphaAloneAndStillDrawsWhite) {
  Camera* cam = MakeCamera("Main", {0, 10, 0}, {0, 0, 0});
  cam->GetTransform().SetEulerAngles({90, 0, 0});
  MeshRenderer* ground = Shape("Water", "Plane", {0, 0, 0}, glm::vec3(40), kRed);
  const glm::ivec2 middle = PixelOf(*cam, {0, 0, 0});
  const glm::vec4 untextured = Color(Frame(), middle);
  const struct {
    glm::u8vec4 corner;
    GLint format;
  } cases[] = {{{255, 255, 255, 255}, GL_R8}, {{255, 254, 255, 255}, GL_RGBA8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    Bitmap picture(8, 8, {255, 255, 255, 255});
    picture.Set(0, 0, c.corner);
    auto texture = std::make_shared<Texture>("white", picture);
    ground->MaterialInstance()->SetMainTexture(texture);
    EXPECT_THAT(Color(Frame(), middle), NearColor(untextured, 0.02f));
    GLint format = 0;
    glBindTexture(GL_TEXTURE_2D, texture->GlName());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    EXPECT_EQ(format, c.format);
  }
}

TEST_F(RendererTest, BlocksCompressedAheadGoUpAsTheUploadWouldCompressThem) {
  // The city's pictures are compressed on their painting thread; the upload then only hands the
  // blocks over. What the GL holds must be what compressing at upload makes, at every texture
  // limit, and blocks that do not fit the picture are not used.
  auto picture = [](int w, int h, int seed) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        b.Set(x, y, {static_cast<std::uint8_t>(x * 13 + seed), static_cast<std::uint8_t>(y * 29), static_cast<std::uint8_t>((x ^ y) * 7), 255});
    return b;
  };
  auto levels = [](const Texture& t) {
    std::vector<std::vector<std::uint8_t>> out;
    t.Bind(0);
    GLint last = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, &last);
    for (GLint i = 0; i <= last; ++i) {
      GLint bytes = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, i, GL_TEXTURE_COMPRESSED_IMAGE_SIZE, &bytes);
      std::vector<std::uint8_t> level(static_cast<std::size_t>(bytes));
      if (bytes > 0) glGetCompressedTexImage(GL_TEXTURE_2D, i, level.data());
      out.push_back(level);
    }
    return out;
  };
  const Bitmap pic = picture(24, 40, 0);
  const struct {
    const char* what;
    Texture::Blocks blocks;
  } cases[] = {{"its own blocks", Texture::CompressAhead(pic, true)},
               {"another size's", Texture::CompressAhead(picture(24, 20, 0), true)},
               {"the full size alone", Texture::CompressAhead(pic, false)}};
  for (const int limit : {0, 1, 2}) {
    QualitySettings::SetMasterTextureLimit(limit);
    Texture plain("plain", pic);
    plain.compress = true;
    const auto expected = levels(plain);
    GLint format = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &format);
    if (format != GL_COMPRESSED_RGB_S3TC_DXT1_EXT) GTEST_SKIP() << "the GL here keeps no S3TC blocks";
    ASSERT_EQ(expected.size(), limit == 0 ? 6u : limit == 1 ? 5u : 4u);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", limit " + std::to_string(limit));
      Texture ahead("ahead", pic);
      ahead.compress = true;
      ahead.UseBlocks(c.blocks);
      EXPECT_EQ(levels(ahead), expected);
    }
  }
  // Handed over as they are: blocks of another picture of the same size show that picture.
  QualitySettings::SetMasterTextureLimit(0);
  Texture other("other", picture(24, 40, 100));
  other.compress = true;
  Texture ahead("ahead", pic);
  ahead.compress = true;
  ahead.UseBlocks(Texture::CompressAhead(picture(24, 40, 100), true));
  EXPECT_EQ(levels(ahead), levels(other));
}

TEST_F(RendererTest, HardShadowUnderABoxWhenOnAndNoneWhenOff) {
  Camera* cam = MakeCamera("Main", {0, 8, -10}, {0, 0, 0});
  MakeSun({90, 0, 0});
  auto* env = Make("Env")->AddComponent<Environment>();
  env->ambientColor = glm::vec3(0.25f);
  env->fog = false;
  Shape("Ground", "Plane", {0, 0, 0}, glm::vec3(60), kWhite);
  Shape("Crate", "Box", {0, 4, 3}, glm::vec3(2), kRed);
  const glm::ivec2 under = PixelOf(*cam, {0, 0, 3}), aside = PixelOf(*cam, {4, 0, 3});
  // The crate's own pixel (the lit ground lies behind it).
  const glm::ivec2 crate = PixelOf(*cam, {0, 4, 3});
  const glm::vec4 dark(0.25f, 0.25f, 0.25f, 1), bright(1.0f, 1.0f, 1.0f, 1);

  // A shadows-only renderer casts its shadow and is not drawn; one that casts none draws nothing.
  struct Case {
    ShadowQuality quality;
    bool lightShadows, castShadows, shadowsOnly;
    bool shadowed, crateSeen;
  } cases[] = {
      {ShadowQuality::HardOnly, true, true, false, true, true},
      {ShadowQuality::Disable, true, true, false, false, true},
      {ShadowQuality::HardOnly, false, true, false, false, true},
      {ShadowQuality::HardOnly, true, false, false, false, true},
      {ShadowQuality::HardOnly, true, true, true, true, false},
      {ShadowQuality::Disable, true, true, true, false, false},
      {ShadowQuality::HardOnly, true, false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "quality " << static_cast<int>(c.quality) << " light " << c.lightShadows
                                    << " caster " << c.castShadows << " shadows only " << c.shadowsOnly);
    QualitySettings::SetShadows(c.quality);
    Light::Sun()->shadows = c.lightShadows;
    auto* r = Engine().Find("Crate")->GetComponent<MeshRenderer>();
    r->castShadows = c.castShadows;
    r->shadowsOnly = c.shadowsOnly;
    const Bitmap& pic = Frame();
    EXPECT_THAT(Color(pic, aside), NearColor(bright, 0.03f));
    EXPECT_THAT(Color(pic, under), NearColor(c.shadowed ? dark : bright, 0.03f));
    const glm::vec4 seen = Color(pic, crate);
    if (c.crateSeen) {
      EXPECT_GT(seen.r, 2.0f * seen.g + 0.02f); // red
    } else {
      EXPECT_THAT(seen, NearColor(bright, 0.03f));
    }
  }
}

TEST_F(RendererTest, KeptShadowsOfStillCastersFollowACasterThatMovesOrGoes) {
  Camera* cam = MakeCamera("Main", {0, 8, -10}, {0, 0, 0});
  MakeSun({90, 0, 0});
  auto* env = Make("Env")->AddComponent<Environment>();
  env->ambientColor = glm::vec3(0.25f);
  env->fog = false;
  Shape("Ground", "Plane", {0, 0, 0}, glm::vec3(60), kWhite);
  Shape("Crate", "Box", {0, 4, 3}, glm::vec3(2), kRed);
  Shape("Pillar", "Box", {-4, 4, 3}, glm::vec3(1), kBlue);
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  const glm::ivec2 under = PixelOf(*cam, {0, 0, 3}), aside = PixelOf(*cam, {4, 0, 3}),
                   pillar = PixelOf(*cam, {-4, 0, 3});
  const glm::vec4 dark(0.25f, 0.25f, 0.25f, 1), bright(1.0f, 1.0f, 1.0f, 1);
  for (int i = 0; i < 40; ++i) Frame(); // long still: both kept in the map of still casters
  EXPECT_THAT(Color(Frame(), under), NearColor(dark, 0.03f));

  engine::Object* crate = Engine().Find("Crate");
  crate->GetTransform().SetPosition({4, 4, 3});
  const Bitmap& moved = Frame();
  EXPECT_THAT(Color(moved, under), NearColor(bright, 0.03f)); // no shadow left behind
  EXPECT_THAT(Color(moved, aside), NearColor(dark, 0.03f));
  EXPECT_THAT(Color(moved, pillar), NearColor(dark, 0.03f));

  for (int i = 0; i < 40; ++i) Frame();
  crate->GetComponent<MeshRenderer>()->SetEnabled(false);
  const Bitmap& gone = Frame();
  EXPECT_THAT(Color(gone, aside), NearColor(bright, 0.03f));
  EXPECT_THAT(Color(gone, pillar), NearColor(dark, 0.03f));
}

TEST_F(RendererTest, ProgramsLinkedAgainDrawTheSamePicture) {
  // The warm-up links a program again after it compiled a state: the new one must be set up as
  // the first was (its pictures' units) and draw exactly the same, shadows, textures and gloss.
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  MakeCamera("Main", {0, 8, -10}, {0, 0, 0});
  MakeSun({60, 20, 0});
  Bitmap stripes(4, 6, {0, 200, 0, 255});
  for (int x = 0; x < 4; ++x) stripes.Set(x, 2, {0, 0, 200, 255});
  Shape("Ground", "Plane", {0, 0, 0}, glm::vec3(30), kWhite)
      ->MaterialInstance()
      ->SetMainTexture(std::make_shared<Texture>("stripes", stripes));
  MeshRenderer* crate = Shape("Crate", "Box", {0, 3, 3}, glm::vec3(2), kRed);
  crate->MaterialInstance()->SetFloat("_Reflect", 0.6f);
  const Bitmap before = Frame();
  ASSERT_TRUE(renderer_->RelinkPrograms()) << renderer_->Error();
  EXPECT_EQ(Frame().Pixels(), before.Pixels());
}

TEST_F(RendererTest, AnEnabledExtraCameraTakesThePictureOver) {
  Camera* main = MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  main->GetObject().SetTag("MainCamera");
  Shape("Car", "Box", {0, 0, 0}, glm::vec3(3), kRed);
  Shape("Tower", "Box", {100, 0, 0}, glm::vec3(3), kBlue);
  Camera* cinema = MakeCamera("Animation", {100, 0, -10}, {100, 0, 0}, 1.0f);
  const glm::ivec2 centre(kWidth / 2, kHeight / 2);

  EXPECT_THAT(Color(Frame(), centre), NearColor(kBlue, 0.02f));
  EXPECT_EQ(Camera::Main(), main);
  EXPECT_EQ(renderer_->LastStats().cameras, 1); // the main camera is painted over: skipped
  cinema->SetEnabled(false);
  EXPECT_THAT(Color(Frame(), centre), NearColor(kRed, 0.02f));
  // A picture-in-picture camera in the top-right corner draws over the main one.
  cinema->SetEnabled(true);
  cinema->viewport = {0.75f, 0.75f, 0.25f, 0.25f};
  const Bitmap& pip = Frame();
  EXPECT_THAT(Color(pip, centre), NearColor(kRed, 0.02f));
  EXPECT_THAT(Color(pip, {kWidth - kWidth / 8, kHeight / 8}), NearColor(kBlue, 0.02f));
  EXPECT_EQ(renderer_->LastStats().cameras, 2);
}

TEST_F(RendererTest, RenderersSharingAMeshAndTextureGoOutInOneDrawCall) {
  MakeCamera("Main", {0, 30, -60}, {0, 0, 0});
  MakeSun({50, 30, 0});
  for (int i = 0; i < 400; ++i)
    Shape("Box" + std::to_string(i), "Box", {(i % 20) * 3.0f - 30, 0, (i / 20) * 3.0f - 30}, glm::vec3(1),
          glm::vec4(i % 3 == 0, i % 3 == 1, i % 3 == 2, 1));
  Shape("Ground", "Plane", {0, 0, 0}, glm::vec3(200), kWhite)->castShadows = false;
  Frame();
  const Renderer::Stats& s = renderer_->LastStats();
  EXPECT_EQ(s.instances, 401);
  EXPECT_EQ(s.drawCalls - s.shadowDrawCalls, 2); // boxes, ground
  EXPECT_EQ(s.shadowDrawCalls, 1);                // boxes only: the ground casts nothing
  EXPECT_EQ(s.triangles, 400 * 12 + 2);
  const long long firstDrawCalls = s.drawCalls;
  const Renderer::Totals before = renderer_->RunTotals();

  // High above, looking straight up at the sky: all culled (bounding spheres are generous).
  Engine().Find("Main")->GetTransform().SetPosition({0, 300, -60});
  Engine().Find("Main")->GetTransform().LookAt({0, 1000, -61});
  Frame();
  EXPECT_EQ(renderer_->LastStats().instances, 0);
  EXPECT_EQ(renderer_->LastStats().culled, 401);

  // The run's totals count every presented frame, for the report at the end of a run.
  const Renderer::Totals& t = renderer_->RunTotals();
  EXPECT_EQ(t.frames, before.frames + 1);
  EXPECT_EQ(t.drawCalls, before.drawCalls + renderer_->LastStats().drawCalls);
  EXPECT_GE(before.drawCalls, firstDrawCalls);
  EXPECT_GE(t.seconds, before.seconds);
  // The longest gap between presents lies within the run and names a frame after the first.
  EXPECT_GT(t.longestFrame, 0.0);
  EXPECT_LE(t.longestFrame, t.seconds);
  EXPECT_GE(t.longestFrameAt, 2);
  EXPECT_LE(t.longestFrameAt, t.frames);
}

TEST_F(RendererTest, WarmUpWhileASceneLoadsLeavesThePictureAsItIs) {
  // Behind a loading screen the renderer draws every state the next scene may use with nothing
  // covered, into the window and into a picture of its own, and draws the next scene's
  // interface pictures once: none of it may show or leave a state the frame's drawing keeps.
  testsupport::TempDataFolder dir;
  testsupport::TempAssets assets(dir.path());
  assets.Write("scenes/Next.json", R"({"objects": [{"name": "Canvas", "components": [
      {"type": "Text", "text": "Go", "fontSize": 30}, {"type": "Image", "sprite": "plate"}]}]})");
  QualitySettings::SetShadows(ShadowQuality::HardOnly);
  QualitySettings::SetAutoRenderScale(true);
  Camera* cam = MakeCamera("Main", {0, 6, -10}, {0, 0, 0});
  MakeSun({50, 30, 0});
  Shape("Crate", "Box", {-2, 1, 0}, glm::vec3(2), kRed);
  MeshRenderer* ground = Shape("Ground", "Plane", {0, 0, 0}, glm::vec3(20), kWhite);
  Bitmap stripes(3, 5, {0, 200, 0, 255}); // neither side a power of two
  for (int x = 0; x < 3; ++x) stripes.Set(x, 2, {0, 0, 200, 255});
  ground->MaterialInstance()->SetMainTexture(std::make_shared<Texture>("stripes", stripes));
  const Bitmap before = Frame();
  auto load = Engine().Scenes().LoadInBackground("Next");
  ASSERT_TRUE(Engine().Scenes().BackgroundLoadPending());
  for (int frame = 0; frame < 50; ++frame)
    ASSERT_EQ(Frame().Pixels(), before.Pixels()) << "frame " << frame;
  EXPECT_FLOAT_EQ(renderer_->RenderScale(), 1.0f) << "loading frames do not lower the automatic scale";
  EXPECT_THAT(Color(before, PixelOf(*cam, {-2, 1, -1})), ::testing::Not(NearColor(kSky, 0.1f)));
  load->SetAllowActivation(true);
  headless_->Step();
}

TEST_F(RendererTest, ScreenshotWritesThePictureOfTheNextFrame) {
  testsupport::TempDataFolder dir;
  MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  Shape("Crate", "Box", {0, 0, 0}, glm::vec3(3), kGreen);
  const auto file = dir.path() / "shot.png";
  renderer_->CaptureNextFrame(file);
  headless_->Step();
  ASSERT_TRUE(renderer_->LastCaptureWritten());
  const auto read = Bitmap::Load(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Width(), kWidth);
  EXPECT_EQ(read->Height(), kHeight);
  EXPECT_THAT(Color(*read, {kWidth / 2, kHeight / 2}), NearColor(kGreen, 0.02f));
  EXPECT_THAT(Color(*read, {1, 1}), NearColor(kSky, 0.02f));
}

TEST_F(RendererTest, DrawableSizeReachesTheUiScreen) {
  MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  headless_->Step();
  EXPECT_EQ(ui::UiScreen::SizeOf(Engine()), glm::vec2(kWidth, kHeight));
  window_.SetSize(200, 100);
  window_.PollEvents();
  headless_->Step();
  EXPECT_EQ(ui::UiScreen::SizeOf(Engine()), glm::vec2(window_.DrawableSize()));
}

// A library mesh lets its vertices go once the GL has them and makes the same ones again when
// read; an edited mesh keeps its own. A mesh past 65,536 vertices still draws (32-bit indices).
TEST_F(RendererTest, UploadedLibraryMeshesLetTheirVerticesGoAndLargeMeshesStillDraw) {
  MeshLibrary::Forget();
  Camera* cam = MakeCamera("Main", {0, 0, -10}, {0, 0, 0});
  Shape("Box", "Box", {-3, 0, 0}, glm::vec3(2), kRed);
  const std::shared_ptr<Mesh> box = MeshLibrary::Find("Box");
  const std::vector<Vertex> before = box->Vertices();
  const std::size_t indices = box->IndexCount();
  const glm::vec3 high = box->BoundsMax();

  // A mesh of `vertices` far-off corners and `indices` zero indices, then one triangle facing
  // the camera, drawn in `colour`.
  const auto oneTriangle = [this](const char* name, std::size_t vertices, std::size_t indices, glm::vec3 p0,
                                  glm::vec3 p1, glm::vec3 p2, const glm::vec4& colour) {
    auto mesh = std::make_shared<Mesh>(name);
    mesh->Vertices().resize(vertices, Vertex{glm::vec3(100.0f)});
    mesh->Indices().resize(indices, 0u);
    Vertex a, b, c;
    a.normal = b.normal = c.normal = {0, 0, -1}; // towards the camera
    a.position = p0;
    b.position = p1;
    c.position = p2;
    mesh->AddTriangle(a, b, c);
    mesh->Changed();
    MeshRenderer* r = Make(std::string(name) + "One")->AddComponent<MeshRenderer>();
    r->SetMesh(mesh);
    r->color = colour;
    return mesh;
  };
  // One triangle whose corners sit past index 65,535.
  const auto big = oneTriangle("Big", 65540, 0, {2, -1, 0}, {4, -1, 0}, {3, 1, 0}, kBlue);
  ASSERT_EQ(big->Indices().front(), 65540u);
  // 16-bit indices, uploaded a slice at a time: the drawn triangle's vertices and indices lie
  // slices past the start, behind thousands of degenerate ones.
  const auto tall = oneTriangle("Tall", 9001, 3 * 3001, {-1, 2, 0}, {1, 2, 0}, {0, 4, 0}, kGreen);
  ASSERT_EQ(tall->Indices().back(), 9002u);

  const Bitmap& picture = Frame();
  EXPECT_THAT(Color(picture, PixelOf(*cam, {-3, 0, -1})), NearColor(kRed, 0.02f));
  EXPECT_THAT(Color(picture, PixelOf(*cam, {3, 0, 0})), NearColor(kBlue, 0.02f));
  EXPECT_THAT(Color(picture, PixelOf(*cam, {0, 2.6f, 0})), NearColor(kGreen, 0.02f));
  EXPECT_FALSE(box->HoldsGeometry());
  EXPECT_TRUE(big->HoldsGeometry());
  EXPECT_EQ(box->IndexCount(), indices);
  EXPECT_EQ(box->BoundsMax(), high);
  ASSERT_EQ(box->Vertices().size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(box->Vertices()[i].position, before[i].position);

  // Edited: its own from then on, never let go.
  box->Vertices().front().position.y += 0.01f;
  box->Changed();
  Frame();
  EXPECT_TRUE(box->HoldsGeometry());
  MeshLibrary::Forget();
}

} // namespace
} // namespace render
