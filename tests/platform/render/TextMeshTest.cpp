// 3D text: the text is set dark on its plate, centred, and set smaller rather than cut when it
// is long; the renderer on the object shows it as its own texture.

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "support/PlatformEngine.h"

namespace {

// The starting values mean "no ink": the first dark pixel replaces both, since any x is below 1 <<
// 30 and above -1.
struct Ink {
  int pixels = 0, minX = 1 << 30, maxX = -1;
};

// Red below 128 counts as ink, which suits dark text on a light plate; paler edge pixels are left
// out.
Ink InkOf(const render::Bitmap& b) {
  Ink ink;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      if (b.At(x, y).r < 128) {
        ++ink.pixels;
        ink.minX = std::min(ink.minX, x);
        ink.maxX = std::max(ink.maxX, x);
      }
  return ink;
}

TEST(TextMesh, SetsTheTextCentredAndShrinksLongOnes) {
  const glm::vec4 ink(0, 0, 0, 1), paper(1, 1, 1, 1);
  int shortSize = 0, longSize = 0;
  const render::Bitmap plate = render::TextMesh::Render("AB 12", "", {256, 64}, ink, paper, &shortSize);
  const Ink a = InkOf(plate);
  ASSERT_GT(a.pixels, 100);
  // The middle of the inked columns may lie 6 pixels either side of 256 / 2 = 128, as glyphs do
  // not fill their advance evenly.
  EXPECT_NEAR((a.minX + a.maxX) / 2.0, 128.0, 6.0);
  const render::Bitmap wide = render::TextMesh::Render("WWWWWWWWWWWW", "", {256, 64}, ink, paper, &longSize);
  const Ink b = InkOf(wide);
  // Render reports the text size it settled on through the last argument; twelve wide letters need
  // a smaller one than "AB 12" on the same plate.
  EXPECT_LT(longSize, shortSize);
  EXPECT_GE(b.minX, 0);
  EXPECT_LT(b.maxX, 256);
  EXPECT_EQ(InkOf(render::TextMesh::Render("", "", {256, 64}, ink, paper)).pixels, 0);
}

TEST(TextMesh, TheRendererShowsTheTextAsItsOwnTexture) {
  testsupport::PlatformEngine run;
  engine::Object* o = run->CreateObject("NumberPlate");
  auto* r = o->AddComponent<render::MeshRenderer>();
  auto* t = o->AddComponent<render::TextMesh>();
  t->SetText("CITY 1");
  // The texture is read after a frame has run, so that the component can pass its new text on to
  // the renderer.
  run.Step(1);
  const auto tex = r->SharedMaterial()->GetTexture(render::Material::kMainTex);
  ASSERT_NE(tex, nullptr);
  const int before = InkOf(tex->Source()).pixels;
  EXPECT_GT(before, 0);
  t->SetText("CITY 1111");
  run.Step(1);
  // The texture is fetched again rather than reusing tex, and the longer text must leave more dark
  // pixels.
  EXPECT_GT(InkOf(r->SharedMaterial()->GetTexture(render::Material::kMainTex)->Source()).pixels, before);
  // A front plate shows what the rear one says, whoever sets it.
  engine::Object* front = run->CreateObject("NumberPlateFront");
  auto* fr = front->AddComponent<render::MeshRenderer>();
  auto* ft = front->AddComponent<render::TextMesh>();
  ft->sameAs = t;
  run.Step(1);
  EXPECT_EQ(ft->GetText(), "CITY 1111");
  // Equal ink counts show that the picture was copied across too, not just the string.
  EXPECT_EQ(InkOf(fr->SharedMaterial()->GetTexture(render::Material::kMainTex)->Source()).pixels,
            InkOf(r->SharedMaterial()->GetTexture(render::Material::kMainTex)->Source()).pixels);
  // The link lasts: a later change to the rear plate reaches the front one within a single step.
  t->SetText("CITY 7");
  run.Step(1);
  EXPECT_EQ(ft->GetText(), "CITY 7");
}

} // namespace
