/*
 * Sets a line of text into a bitmap on the CPU, glyph by glyph from a font atlas, and makes it the
 * main texture of the mesh renderer beside it. Enabling forces a first picture; after that the
 * late-frame step compares the text and both colours with those last drawn and calls Apply when
 * one differs. Render and PrepareFonts both get their size from FittingSize, so a font made ahead
 * is the one later looked up.
 */
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/DrawFont.h"

namespace render {

namespace {

// Clamping comes before the conversion, so a channel outside 0..1 cannot wrap round: 1.2 gives
// 255, and 0.5 gives 127.5, rounded to 128.
glm::u8vec4 ToBytes(glm::vec4 c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

} // namespace

// The strings are the keys scene data uses, so renaming one breaks scenes that set it.
void TextMesh::Describe(engine::TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("background", &TextMesh::background)
      .Field("font", &TextMesh::font)
      .Field("resolution", &TextMesh::resolution)
      .Field("flipX", &TextMesh::flipX)
      .Field("sameAs", &TextMesh::sameAs);
  t.Method("SetText", &TextMesh::SetText);
}

Bitmap TextMesh::Render(const std::string& text, const std::string& font, glm::vec2 resolution, glm::vec4 color,
                        glm::vec4 background, int* fontSize) {
  // The same clamp as in FittingSize; the two must agree, or the size chosen would not suit this
  // picture.
  const int w = std::clamp(static_cast<int>(resolution.x), 8, 1024);
  const int h = std::clamp(static_cast<int>(resolution.y), 8, 1024);
  Bitmap picture(w, h, ToBytes(background));
  // Cleared first, so the early return below reports 0 along with the plain background.
  if (fontSize) *fontSize = 0;
  const int size = FittingSize(text, font, resolution);
  const ui::DrawFont* face = size > 0 ? ui::DrawFont::Find(font, size) : nullptr;
  if (!face) return picture;
  if (fontSize) *fontSize = size;

  const glm::vec4 ink = color;
  const int aw = face->AtlasWidth(), ah = face->AtlasHeight();
  const auto& alpha = face->AtlasAlpha();
  float pen = (static_cast<float>(w) - face->Measure(text)) * 0.5f;
  // Baseline so that the ascent-to-descent band sits in the middle (y up from the bottom row).
  const float baseline = (static_cast<float>(h) - (face->Ascent() - face->Descent())) * 0.5f - face->Descent();
  for (std::uint32_t cp : ui::DrawFont::Decode(text)) {
    const ui::DrawFont::Glyph& g = face->GlyphFor(cp);
    // Glyphs start on whole pixels and are copied texel for texel, without scaling.
    const int x0 = static_cast<int>(std::floor(pen + g.min.x));
    const int y0 = static_cast<int>(std::floor(baseline + g.min.y));
    const int gw = static_cast<int>(std::lround(g.max.x - g.min.x));
    const int gh = static_cast<int>(std::lround(g.max.y - g.min.y));
    const int u0 = static_cast<int>(std::lround(g.uvMin.x * static_cast<float>(aw)));
    const int v0 = static_cast<int>(std::lround(g.uvMin.y * static_cast<float>(ah)));
    for (int gy = 0; gy < gh; ++gy) {
      for (int gx = 0; gx < gw; ++gx) {
        const int px = x0 + gx, py = y0 + gy; // py counts up from the bottom row
        const int u = u0 + gx, v = v0 + gy;
        if (px < 0 || px >= w || py < 0 || py >= h || u < 0 || u >= aw || v < 0 || v >= ah) continue;
        const float cover = static_cast<float>(alpha[static_cast<std::size_t>(v * aw + u)]) / 255.0f;
        if (cover <= 0.0f) continue;
        // Bitmap rows count down from the top: with h = 64, py = 0 lands in row 63.
        const int row = h - 1 - py;
        const glm::u8vec4 was = picture.At(px, row);
        // Mixes with what is already there, alpha included, so a soft edge keeps the background or
        // a neighbouring glyph under it.
        const glm::vec4 under = glm::vec4(was) / 255.0f;
        picture.Set(px, row, ToBytes(under + (ink - under) * cover));
      }
    }
    // The pen keeps its fraction, so rounding does not add up along the line.
    pen += g.advance;
  }
  return picture;
}

int TextMesh::FittingSize(const std::string& text, const std::string& font, glm::vec2 resolution) {
  const int w = std::clamp(static_cast<int>(resolution.x), 8, 1024);
  const int h = std::clamp(static_cast<int>(resolution.y), 8, 1024);
  // Taken off both sides of the width only: a 256 x 64 picture leaves 256 - 2 * 7.68 = 240.64
  // pixels for the line.
  const float margin = static_cast<float>(h) * 0.12f;
  // The largest size whose line fits inside the margins, found from the top down (measured
  // without baking: only the size chosen gets an atlas).
  for (int size = LargestSize(h); size >= 6; size -= 2) {
    float width = 0.0f, lineHeight = 0.0f;
    if (!ui::DrawFont::MeasureUnbaked(font, size, text, width, lineHeight)) return 0;
    if (width <= static_cast<float>(w) - 2.0f * margin && lineHeight <= static_cast<float>(h)) return size;
  }
  // Even the smallest size tried is too big; Render then leaves the text out.
  return 0;
}

// A height of 64 gives 51, so the sizes tried are 51, 49 and so on down to 7; the lowest height,
// 8, gives 6, still within the loop's limit.
int TextMesh::LargestSize(int height) { return static_cast<int>(static_cast<float>(std::clamp(height, 8, 1024)) * 0.8f); }

// Find is called only for its effect of making the font; texts with no fitting size are skipped.
void TextMesh::PrepareFonts(const engine::Scene& scene) {
  const auto prepare = [](const engine::Object& o) {
    for (const TextMesh* t : o.GetComponents<TextMesh>())
      if (const int size = FittingSize(t->text, t->font, t->resolution)) ui::DrawFont::Find(t->font, size);
  };
  for (const engine::Object* o : scene.Objects()) prepare(*o);
  for (const auto& o : scene.Templates()) prepare(*o);
}

void TextMesh::OnEnabled() {
  if (const TextMesh* source = sameAs.Get(); source && source != this) text = source->text;
  // Stays false if Apply finds no renderer, so OnLateFrame tries again each frame until there is
  // one.
  shown_ = false;
  Apply();
}

void TextMesh::OnLateFrame() {
  // Copied every frame, so text set directly on a follower lasts only until here.
  if (const TextMesh* source = sameAs.Get(); source && source != this) text = source->text;
  if (!shown_ || text != shownText_ || color != shownColor_ || background != shownBackground_) Apply();
}

void TextMesh::Apply() {
  auto* renderer = GetObject().GetComponent<MeshRenderer>();
  if (!renderer) return;
  shownText_ = text;
  shownColor_ = color;
  shownBackground_ = background;
  shown_ = true;
  Bitmap picture = Render(text, font, resolution, color, background);
  const std::shared_ptr<Material>& material = renderer->MaterialInstance();
  // The name "text" marks a texture made by an earlier Apply, whose pixels can be replaced in
  // place; any other texture is swapped for a new one.
  if (auto existing = material->GetTexture(Material::kMainTex); existing && existing->Name() == "text") {
    existing->SetPixels(std::move(picture));
  } else {
    auto texture = std::make_shared<Texture>("text", std::move(picture));
    texture->repeat = false;
    // Keeps the lettering at full size when the quality settings shrink other textures.
    texture->followsTextureLimit = false;
    material->SetMainTexture(std::move(texture));
  }
  // White, so the material's tint leaves the picture's own colours unchanged.
  material->SetColor(glm::vec4(1.0f));
  // Mirrored, u becomes 1 - u: the scale of -1 needs the offset of 1 to stay within 0..1, as the
  // texture does not repeat.
  material->SetTextureScale(Material::kMainTex, flipX ? glm::vec2(-1.0f, 1.0f) : glm::vec2(1.0f));
  material->SetTextureOffset(Material::kMainTex, flipX ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f));
}

} // namespace render
