#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Control.h"
#include "platform/ui/DrawFont.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/GuiDrawItems.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

namespace ui {

namespace {

constexpr int kRadialSteps = 96; // per full turn
constexpr int kRoundSteps = 64;  // edges of a round image

// The tint a control puts on the widget it works through (white for other widgets).
glm::vec4 ControlTint(const engine::Object& object, const Widget& widget) {
  for (const Control* c : object.GetComponents<Control>())
    if (c->Graphic() == &widget) return c->StateColor();
  return glm::vec4(1.0f);
}

// Where a ray from the rect's centre at `turn` (0 at the top, clockwise, in turns) leaves it.
glm::vec2 RadialEdge(const Rect& r, float turn) {
  const float a = turn * glm::two_pi<float>();
  const glm::vec2 d(std::sin(a), std::cos(a));
  const float m = std::max(std::abs(d.x), std::abs(d.y));
  return r.Center() + d / m * (r.Size() * 0.5f);
}

} // namespace

void UiPainter::Paint(engine::Engine& engine, DrawList& out) {
  out.Clear();
  const UiInput* input = UiInput::Find(engine);
  const InputField* focused = input ? input->Focused() : nullptr;
  // Only the trees holding an enabled widget paint anything: the rest of the scene (the city,
  // the cars) is not walked. The trees are painted in the same order all the same.
  std::vector<const engine::Object*> holders;
  for (const Widget* w : Widget::AllEnabled(engine)) {
    const engine::Transform* t = &w->GetTransform();
    while (t->Parent()) t = t->Parent();
    holders.push_back(&t->GetObject());
  }
  std::sort(holders.begin(), holders.end());
  const auto paint = [&](const engine::Object* root) {
    if (std::binary_search(holders.begin(), holders.end(), root)) PaintObject(*root, focused, out);
  };
  if (!holders.empty()) {
    for (const auto& scene : engine.LoadedScenes())
      for (const engine::Object* root : scene->Roots()) paint(root);
    for (const engine::Object* root : engine.PersistentScene().Roots()) paint(root);
  }
  PaintFocusRing(engine, out);
  PaintGuiItems(engine, out);
}

void UiPainter::PaintFocusRing(engine::Engine& engine, DrawList& out) {
  FocusNavigator* navigator = FocusNavigator::Find(engine);
  if (!navigator) return;
  const Rect r = navigator->FocusRect();
  if (r.Width() <= 0.0f || r.Height() <= 0.0f) return;
  const float scale = UiScreen::ScaleOf(engine);
  const float kGap = 3.0f * scale, kWidth = std::round(4.0f * scale);
  const glm::vec4 colour{1.0f, 0.85f, 0.2f, 1.0f};
  const glm::vec2 lo = r.min - glm::vec2(kGap + kWidth), hi = r.max + glm::vec2(kGap + kWidth);
  out.Quad({}, lo, {hi.x, lo.y + kWidth}, {0, 0}, {1, 1}, colour);
  out.Quad({}, {lo.x, hi.y - kWidth}, hi, {0, 0}, {1, 1}, colour);
  out.Quad({}, {lo.x, lo.y + kWidth}, {lo.x + kWidth, hi.y - kWidth}, {0, 0}, {1, 1}, colour);
  out.Quad({}, {hi.x - kWidth, lo.y + kWidth}, {hi.x, hi.y - kWidth}, {0, 0}, {1, 1}, colour);
}

void UiPainter::PaintGuiItems(engine::Engine& engine, DrawList& out) {
  const GuiDrawItems* gui = GuiDrawItems::Find(engine);
  if (!gui) return;
  const float height = UiScreen::SizeOf(engine).y;
  constexpr int kLabelSize = 14;
  const DrawFont* font = nullptr;
  for (const GuiDrawItem& item : gui->Items()) {
    // GUI space is y down: the rect's top edge is its smaller y.
    const glm::vec2 min = UiScreen::GuiToScreen({item.rect.min.x, item.rect.max.y}, height);
    const glm::vec2 max = UiScreen::GuiToScreen({item.rect.max.x, item.rect.min.y}, height);
    // Held: the pressed look (a sprite darkened, a plain panel lit up).
    const float light = item.held ? 0.75f : 1.0f;
    if (item.panel) out.Quad("", min, max, {0, 0}, {1, 1}, item.held ? glm::vec4(0.45f, 0.45f, 0.45f, 0.9f) : glm::vec4(0.2f, 0.2f, 0.2f, 0.85f));
    // A bare name is a sprite; a resource path ("textures/palette") names its texture itself.
    const std::string texture = item.sprite.find('/') == std::string::npos ? "sprites/" + item.sprite : item.sprite;
    if (!item.sprite.empty()) out.Quad(texture, min, max, {0, 0}, {1, 1}, glm::vec4(light, light, light, 1.0f));
    if (item.label.empty()) continue;
    if (!font && !(font = DrawFont::Find({}, kLabelSize))) continue;
    const float width = font->Measure(item.label);
    const glm::vec2 centre = (min + max) * 0.5f;
    float penX = std::round(centre.x - width * 0.5f);
    // Glyphs reach from Descent below the baseline to Ascent above it: centre that span.
    const float baseline = std::round(centre.y - (font->Ascent() + font->Descent()) * 0.5f);
    for (std::uint32_t c : DrawFont::Decode(item.label)) {
      const DrawFont::Glyph& g = font->GlyphFor(c);
      const glm::vec2 pen(penX, baseline);
      out.Quad(font->AtlasKey(), pen + g.min, pen + g.max, g.uvMin, g.uvMax, glm::vec4(1.0f));
      penX += g.advance;
    }
  }
}

void UiPainter::PaintObject(const engine::Object& object, const InputField* focused, DrawList& out) {
  if (!object.ActiveInHierarchy() || object.IsDestroyQueued()) return;
  const std::size_t first = out.Vertices().size();
  const Widget* frame = object.GetComponent<Widget>();
  for (const Widget* w : object.GetComponents<Widget>()) {
    if (!w->IsEffectivelyEnabled()) continue;
    if (const auto* image = dynamic_cast<const Image*>(w)) PaintImage(*image, ControlTint(object, *w), out);
    else if (const auto* text = dynamic_cast<const Text*>(w)) {
      const bool caret = focused && focused->textDisplay.Get() == text;
      PaintText(*text, ControlTint(object, *w), out, caret);
    }
  }
  for (const engine::Transform* child : object.GetTransform().Children())
    PaintObject(child->GetObject(), focused, out);
  // A rotated widget turns about its centre with everything drawn inside it; seen face-on, so
  // only the rotation's effect on the screen plane counts (a half turn about y mirrors).
  const glm::quat q = object.GetTransform().LocalRotation();
  if (frame && std::abs(std::abs(q.w) - 1.0f) > 1e-6f) {
    const glm::mat3 m = glm::mat3_cast(q);
    out.Transform(first, glm::mat2(glm::vec2(m[0]), glm::vec2(m[1])), frame->ScreenRect().Center());
  }
}

void UiPainter::PaintImage(const Image& image, glm::vec4 tint, DrawList& out) {
  const Rect r = image.ScreenRect();
  const glm::vec4 color = image.color * tint;
  const std::string texture = image.sprite.empty() ? std::string() : "sprites/" + image.sprite;
  const float fill = image.FillAmount();
  const glm::vec2 uv0 = image.uvMin, uv1 = image.uvMax;
  switch (image.fillMethod) {
  case FillMethod::None:
    if (image.round || image.uvTurn != 0.0f) {
      // A point at `q` from the rect's centre (fractions of its size) shows the picture at the
      // window's centre plus q across the window, turned by uvTurn.
      const float a = glm::radians(image.uvTurn);
      const glm::mat2 turn(std::cos(a), std::sin(a), -std::sin(a), std::cos(a));
      const glm::vec2 uvCentre = (uv0 + uv1) * 0.5f, uvSize = uv1 - uv0;
      auto vertex = [&](glm::vec2 q) { return DrawVertex{r.Center() + q * r.Size(), uvCentre + turn * (q * uvSize), color}; };
      if (image.round) {
        const DrawVertex centre = vertex(glm::vec2(0.0f));
        for (int i = 0; i < kRoundSteps; ++i) {
          const float t0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(kRoundSteps);
          const float t1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(kRoundSteps);
          out.Triangle(texture, centre, vertex(0.5f * glm::vec2(std::cos(t0), std::sin(t0))),
                       vertex(0.5f * glm::vec2(std::cos(t1), std::sin(t1))));
        }
      } else {
        const DrawVertex c00 = vertex({-0.5f, -0.5f}), c10 = vertex({0.5f, -0.5f});
        const DrawVertex c11 = vertex({0.5f, 0.5f}), c01 = vertex({-0.5f, 0.5f});
        out.Triangle(texture, c00, c10, c11);
        out.Triangle(texture, c00, c11, c01);
      }
    } else if (image.border > 0.0f) {
      // Corners kept at their size (at most half the rect), edges and middle stretched.
      const glm::vec2 b = glm::min(glm::vec2(image.border * UiScreen::ScaleOf(image.GetEngine())), r.Size() * 0.5f);
      const float bu = std::clamp(image.borderUv, 0.0f, 0.5f);
      const float xs[4] = {r.min.x, r.min.x + b.x, r.max.x - b.x, r.max.x};
      const float ys[4] = {r.min.y, r.min.y + b.y, r.max.y - b.y, r.max.y};
      const float us[4] = {uv0.x, glm::mix(uv0.x, uv1.x, bu), glm::mix(uv0.x, uv1.x, 1.0f - bu), uv1.x};
      const float vs[4] = {uv0.y, glm::mix(uv0.y, uv1.y, bu), glm::mix(uv0.y, uv1.y, 1.0f - bu), uv1.y};
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
          if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
            out.Quad(texture, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, color);
    } else {
      out.Quad(texture, r.min, r.max, uv0, uv1, color);
    }
    break;
  case FillMethod::Horizontal:
    out.Quad(texture, r.min, {r.min.x + r.Width() * fill, r.max.y}, uv0, {glm::mix(uv0.x, uv1.x, fill), uv1.y}, color);
    break;
  case FillMethod::Vertical:
    out.Quad(texture, r.min, {r.max.x, r.min.y + r.Height() * fill}, uv0, {uv1.x, glm::mix(uv0.y, uv1.y, fill)}, color);
    break;
  case FillMethod::Radial360: {
    if (fill <= 0.0f || r.Width() <= 0.0f || r.Height() <= 0.0f) break;
    auto vertex = [&](glm::vec2 p) { return DrawVertex{p, glm::mix(uv0, uv1, (p - r.min) / r.Size()), color}; };
    const DrawVertex centre = vertex(r.Center());
    const int steps = std::max(1, static_cast<int>(std::ceil(fill * kRadialSteps)));
    for (int i = 0; i < steps; ++i) {
      const float t0 = fill * static_cast<float>(i) / static_cast<float>(steps);
      const float t1 = fill * static_cast<float>(i + 1) / static_cast<float>(steps);
      out.Triangle(texture, centre, vertex(RadialEdge(r, t0)), vertex(RadialEdge(r, t1)));
    }
    break;
  }
  }
}

void UiPainter::PaintText(const Text& text, glm::vec4 tint, DrawList& out, bool caret) {
  const DrawFont* font = DrawFont::Find(text.font, text.ShownFontSize());
  if (!font) return;
  const Rect r = text.ScreenRect();
  const glm::vec4 color = text.color * tint;
  std::vector<std::string_view> lines;
  const std::string_view all = text.text;
  for (std::size_t start = 0;;) {
    const std::size_t end = all.find('\n', start);
    lines.push_back(all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  const float lineHeight = font->LineHeight();
  const float block = lineHeight * static_cast<float>(lines.size());
  const int a = static_cast<int>(text.alignment);
  const int column = a % 3, row = a / 3; // left/centre/right, top/middle/bottom
  const float top = row == 0 ? r.max.y : row == 1 ? r.Center().y + block * 0.5f : r.min.y + block;
  float penX = r.min.x, baseline = top;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float width = font->Measure(lines[i]);
    penX = std::round(column == 0 ? r.min.x : column == 1 ? r.Center().x - width * 0.5f : r.max.x - width);
    baseline = std::round(top - font->Ascent() - lineHeight * static_cast<float>(i));
    for (std::uint32_t c : DrawFont::Decode(lines[i])) {
      const DrawFont::Glyph& g = font->GlyphFor(c);
      const glm::vec2 pen(penX, baseline);
      out.Quad(font->AtlasKey(), pen + g.min, pen + g.max, g.uvMin, g.uvMax, color);
      penX += g.advance;
    }
  }
  // Half a second on, half off, in real time (it blinks on the pause screen too).
  if (caret && std::fmod(engine::Time::RealNow(), 1.0) < 0.5) {
    const float w = std::max(1.0f, std::round(static_cast<float>(text.ShownFontSize()) / 12.0f));
    out.Quad({}, {penX + 1, baseline + font->Descent()}, {penX + 1 + w, baseline + font->Ascent()}, {0, 0}, {1, 1}, color);
  }
}

} // namespace ui
