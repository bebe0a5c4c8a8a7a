#include "platform/traffic/CityTextures.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"

namespace traffic {
namespace {

using glm::vec3;

// --- Facade atlas layout: a roof row on top, then each style's upper floors, then the shops.
constexpr int kFacadeWidth = 512;
constexpr int kBayPixels = kFacadeWidth / CityTextures::kBays;
constexpr int kRowPixels = 128;
constexpr int kFacadeRows = 1 + 2 * CityTextures::kStyles;
constexpr int kFacadeHeight = kRowPixels * kFacadeRows;

// --- Ground pictures: square, each one period of its pattern.
constexpr int kAsphaltPixels = 512; // 16 m
constexpr int kGroundPixels = 256;  // 4 m of paving, 6 m of grass

std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  std::uint32_t h = x * 0x8da6b343U ^ y * 0xd8163841U ^ seed * 0xcb1ab31fU;
  h ^= h >> 15;
  h *= 0x2c1b3c6dU;
  h ^= h >> 12;
  h *= 0x297a2d39U;
  h ^= h >> 15;
  return h;
}

float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffffU) / 16777216.0f; }
float Rand(int x, int y, std::uint32_t seed) {
  return Unit(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed));
}

// Value noise of period `period` on a lattice of `cell` pixels (cell divides the period).
float Noise(int x, int y, int cell, std::uint32_t seed, int period) {
  const int n = period / cell;
  const int ix = x / cell, iy = y / cell;
  float fx = static_cast<float>(x % cell) / static_cast<float>(cell);
  float fy = static_cast<float>(y % cell) / static_cast<float>(cell);
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const auto at = [&](int i, int k) { return Rand(((i % n) + n) % n, ((k % n) + n) % n, seed); };
  const float a = at(ix, iy), b = at(ix + 1, iy), c = at(ix, iy + 1), d = at(ix + 1, iy + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

struct Canvas {
  render::Bitmap& bitmap;
  void Put(int x, int y, vec3 c) const {
    c = glm::clamp(c, vec3(0.0f), vec3(1.0f));
    std::uint8_t* p = bitmap.Pixels().data() + (static_cast<std::size_t>(y) * bitmap.Width() + x) * 4;
    p[0] = static_cast<std::uint8_t>(c.r * 255.0f + 0.5f);
    p[1] = static_cast<std::uint8_t>(c.g * 255.0f + 0.5f);
    p[2] = static_cast<std::uint8_t>(c.b * 255.0f + 0.5f);
    p[3] = 255;
  }
  vec3 Get(int x, int y) const {
    const std::uint8_t* p = bitmap.Pixels().data() + (static_cast<std::size_t>(y) * bitmap.Width() + x) * 4;
    return vec3(p[0], p[1], p[2]) / 255.0f;
  }
  // A rectangle [x0, x1) x [y0, y1) filled by `f(x, y)` (pixel coordinates of the picture).
  template <class F>
  void Fill(int x0, int y0, int x1, int y1, F&& f) const {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, bitmap.Width()), y1 = std::min(y1, bitmap.Height());
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Put(x, y, f(x, y));
  }
  void Rect(int x0, int y0, int x1, int y1, vec3 c, std::uint32_t grainSeed, float grain = 0.025f) const {
    Fill(x0, y0, x1, y1, [&](int x, int y) { return c * (1.0f + (Rand(x, y, grainSeed) - 0.5f) * 2 * grain); });
  }
};

struct Style {
  vec3 wall;
  vec3 frame;
  float bay, floor;
};

const Style kStyleList[CityTextures::kStyles] = {
    {{0.80f, 0.72f, 0.58f}, {0.94f, 0.93f, 0.89f}, 3.2f, 3.3f}, // stone, framed windows with sills
    {{0.60f, 0.30f, 0.22f}, {0.92f, 0.89f, 0.80f}, 3.0f, 3.1f}, // brick
    {{0.50f, 0.56f, 0.62f}, {0.66f, 0.70f, 0.74f}, 3.6f, 3.8f}, // glass office
    {{0.72f, 0.71f, 0.68f}, {0.30f, 0.32f, 0.35f}, 3.4f, 3.2f}, // concrete, window ribbons
    {{0.88f, 0.80f, 0.58f}, {0.96f, 0.95f, 0.92f}, 3.0f, 3.2f}, // plaster with shutters
    {{0.26f, 0.27f, 0.30f}, {0.55f, 0.56f, 0.58f}, 3.0f, 3.5f}, // dark modern with fins
};

const vec3 kShopColours[] = {{0.78f, 0.16f, 0.14f}, {0.12f, 0.45f, 0.25f}, {0.14f, 0.30f, 0.62f}, {0.90f, 0.68f, 0.12f},
                             {0.86f, 0.42f, 0.10f}, {0.10f, 0.52f, 0.56f}, {0.45f, 0.20f, 0.50f}, {0.20f, 0.20f, 0.22f}};

// What a pane shows: the sky (brighter towards the top, with a streak of light), a lit room,
// or a dark room with a curtain.
vec3 Pane(float s, float t, int kind, std::uint32_t h, int x, int y) {
  const float grain = (Rand(x, y, 99) - 0.5f) * 0.03f;
  if (kind == 0) {
    vec3 c = glm::mix(vec3(0.22f, 0.32f, 0.45f), vec3(0.66f, 0.78f, 0.90f), 1.0f - t);
    const float streak = std::abs(s + t * 0.6f - 0.55f - Unit(h) * 0.3f);
    if (streak < 0.08f) c += vec3(0.16f) * (1.0f - streak / 0.08f);
    return c + grain;
  }
  if (kind == 1) {
    vec3 c = glm::mix(vec3(1.0f, 0.88f, 0.58f), vec3(0.85f, 0.62f, 0.32f), t);
    if (t > 0.82f) c *= 0.7f; // the sill's shade inside
    return c + grain;
  }
  vec3 c = glm::mix(vec3(0.10f, 0.12f, 0.16f), vec3(0.22f, 0.28f, 0.36f), (1.0f - t) * 0.7f);
  const float curtain = 0.2f + Unit(h >> 8) * 0.4f;
  if ((h & 1 ? s : 1.0f - s) < curtain) c = kShopColours[(h >> 4) % 8] * 0.55f + vec3(0.1f) * std::sin(s * 60.0f);
  return c + grain;
}

// One window at [x0, x1) x [y0, y1) with a frame `f` pixels wide, optional centre bar.
void Window(const Canvas& cv, int x0, int y0, int x1, int y1, int f, vec3 frame, bool bar, std::uint32_t h) {
  const float r = Unit(h);
  const int kind = r < 0.45f ? 0 : (r < 0.62f ? 1 : 2);
  cv.Fill(x0, y0, x1, y1, [&](int x, int y) {
    const bool edge = x < x0 + f || x >= x1 - f || y < y0 + f || y >= y1 - f;
    const bool centre = bar && std::abs(2 * x - (x0 + x1)) < f;
    const bool transom = bar && std::abs(y - (y0 + (y1 - y0) / 3)) < f / 2 + 1;
    if (edge || centre || transom) {
      // Lit from above: the top and left edges a little brighter.
      const float shade = (y < y0 + f || x < x0 + f) ? 1.05f : 0.9f;
      return frame * shade * (1.0f + (Rand(x, y, 5) - 0.5f) * 0.04f);
    }
    const float s = static_cast<float>(x - x0) / static_cast<float>(x1 - x0);
    const float t = static_cast<float>(y - y0) / static_cast<float>(y1 - y0);
    return Pane(s, t, kind, h, x, y);
  });
}

vec3 WallPixel(int style, int x, int y, std::uint32_t seed) {
  const Style& s = kStyleList[style];
  const float grain = (Rand(x, y, seed) - 0.5f) * 0.05f;
  vec3 c = s.wall;
  if (style == 1) { // bricks: courses of 6 pixels, bricks 14 long, every other course shifted
    const int course = y / 6;
    const int bx = (x + (course & 1) * 7) / 14;
    const bool mortar = y % 6 == 0 || (x + (course & 1) * 7) % 14 == 0;
    if (mortar) return vec3(0.74f, 0.70f, 0.64f) + grain;
    c *= 0.88f + 0.24f * Rand(bx, course, seed + 1);
  } else if (style == 3) { // concrete panels
    if (y % 64 == 0 || x % kBayPixels == 0) return c * 0.78f;
    c *= 0.96f + 0.08f * Rand(x / kBayPixels, y / 64, seed + 2);
  } else if (style == 0) { // stone courses
    if (y % 16 == 0) c *= 0.9f;
  }
  return c * (1.0f + grain);
}

// The upper floors of a style: four bays of windows in one row at `top`.
void PaintUpper(const Canvas& cv, int style, int top, std::uint32_t seed) {
  const Style& st = kStyleList[style];
  cv.Fill(0, top, kFacadeWidth, top + kRowPixels, [&](int x, int y) { return WallPixel(style, x, y - top, seed); });
  for (int b = 0; b < CityTextures::kBays; ++b) {
    const int x = b * kBayPixels;
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(style), seed);
    switch (style) {
    case 0: // tall framed windows, a lintel above and a sill below
      cv.Rect(x + 30, top + 14, x + 98, top + 22, st.wall * 1.12f, seed + 3);
      Window(cv, x + 34, top + 22, x + 94, top + 100, 5, st.frame, true, h);
      cv.Rect(x + 28, top + 100, x + 100, top + 107, st.frame * 0.95f, seed + 4);
      cv.Rect(x + 30, top + 107, x + 98, top + 111, st.wall * 0.72f, seed + 5);
      break;
    case 1: // brick: white frames, stone sills
      cv.Rect(x + 32, top + 18, x + 96, top + 24, vec3(0.80f, 0.74f, 0.64f), seed + 3);
      Window(cv, x + 36, top + 24, x + 92, top + 98, 4, st.frame, true, h);
      cv.Rect(x + 30, top + 98, x + 98, top + 105, vec3(0.82f, 0.78f, 0.70f), seed + 4);
      cv.Rect(x + 32, top + 105, x + 96, top + 108, st.wall * 0.6f, seed + 5);
      break;
    case 2: // curtain wall: glass bay to bay, a dark spandrel band at the floor line
      Window(cv, x, top, x + kBayPixels, top + 100, 4, st.frame, false, h | 0x1000000U);
      cv.Fill(x, top + 100, x + kBayPixels, top + kRowPixels, [&](int px, int py) {
        const bool mullion = px - x < 4 || px - x >= kBayPixels - 4;
        return (mullion ? st.frame : vec3(0.16f, 0.20f, 0.26f)) * (1.0f + (Rand(px, py, seed) - 0.5f) * 0.04f);
      });
      break;
    case 3: // a ribbon of windows along the floor
      Window(cv, x, top + 30, x + kBayPixels, top + 92, 3, st.frame, false, h);
      cv.Rect(x, top + 92, x + kBayPixels, top + 96, st.wall * 1.1f, seed + 4);
      break;
    case 4: { // plaster: windows with open shutters either side
      const vec3 shutter = (h >> 20) & 1 ? vec3(0.20f, 0.42f, 0.30f) : vec3(0.28f, 0.40f, 0.58f);
      cv.Fill(x + 20, top + 22, x + 38, top + 100, [&](int px, int py) {
        return shutter * ((py - top) % 8 < 2 ? 0.75f : 1.0f) * (1.0f + (Rand(px, py, seed) - 0.5f) * 0.05f);
      });
      cv.Fill(x + 90, top + 22, x + 108, top + 100, [&](int px, int py) {
        return shutter * ((py - top) % 8 < 2 ? 0.75f : 1.0f) * (1.0f + (Rand(px, py, seed) - 0.5f) * 0.05f);
      });
      Window(cv, x + 38, top + 22, x + 90, top + 100, 4, st.frame, true, h);
      cv.Rect(x + 34, top + 100, x + 94, top + 106, st.frame, seed + 4);
      cv.Rect(x + 36, top + 106, x + 92, top + 109, st.wall * 0.7f, seed + 5);
      break;
    }
    default: // dark modern: full-height glass between light fins
      Window(cv, x + 14, top + 8, x + kBayPixels - 14, top + 118, 3, vec3(0.12f, 0.12f, 0.13f), false, h);
      cv.Rect(x, top, x + 10, top + kRowPixels, st.frame, seed + 6);
      cv.Rect(x + 10, top, x + 14, top + kRowPixels, st.frame * 0.6f, seed + 7);
      break;
    }
  }
}

// The ground floor of a style: a shop in each bay, with its sign, an awning or a plain
// fascia, a shop window (goods inside) and sometimes a door.
void PaintShops(const Canvas& cv, int style, int top, std::uint32_t seed) {
  const Style& st = kStyleList[style];
  cv.Fill(0, top, kFacadeWidth, top + kRowPixels, [&](int x, int y) { return WallPixel(style, x, y - top, seed); });
  for (int b = 0; b < CityTextures::kBays; ++b) {
    const int x = b * kBayPixels;
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(style + 40), seed);
    const vec3 brand = kShopColours[h % 8];
    const bool awning = style == 0 || style == 4 || (style == 1 && b % 2 == 0) || ((h >> 5) & 3) == 0;
    const int x0 = x + 8, x1 = x + kBayPixels - 8;
    // Sign band with light "letters".
    cv.Fill(x0, top + 6, x1, top + 24, [&](int px, int py) {
      const int lx = (px - x0 - 14) / 9, ly = py - top - 11;
      const bool letter = px > x0 + 14 && px < x1 - 14 && (px - x0 - 14) % 9 < 6 && ly >= 0 && ly < 8 &&
                          Rand(lx, ly / 3, h) < 0.8f;
      return letter ? vec3(0.97f, 0.95f, 0.88f) : brand * (1.0f + (Rand(px, py, seed) - 0.5f) * 0.05f);
    });
    int glassTop = top + 28;
    if (awning) { // striped canvas and its scalloped edge, the shade under it
      const vec3 stripe = (h >> 9) & 1 ? vec3(0.95f, 0.94f, 0.90f) : brand * 0.6f + vec3(0.3f);
      cv.Fill(x0 - 4, top + 24, x1 + 4, top + 44, [&](int px, int py) {
        const int local = py - top - 24;
        const bool scallop = local >= 16 && std::abs(((px - x0) % 12) - 6) > (local - 16) * 2 + 1;
        if (scallop) return cv.Get(px, py);
        const vec3 c = ((px - x0) / 8) % 2 ? stripe : brand;
        return c * (0.75f + 0.3f * static_cast<float>(local) / 20.0f);
      });
      glassTop = top + 44;
    }
    // Shop window frame, glass with goods on shelves, maybe a door.
    const vec3 metal = style == 5 ? vec3(0.12f) : vec3(0.22f, 0.23f, 0.25f);
    const bool door = (h >> 12) % 3 != 0;
    const int doorX = x0 + 8 + static_cast<int>((h >> 14) % 3) * 30;
    cv.Fill(x0, glassTop, x1, top + 116, [&](int px, int py) {
      const bool frame = px < x0 + 3 || px >= x1 - 3 || py < glassTop + 3 || py >= top + 113;
      const bool doorFrame = door && (px == doorX || px == doorX + 1 || px == doorX + 26 || px == doorX + 27);
      if (frame || doorFrame) return metal;
      const float t = static_cast<float>(py - glassTop) / static_cast<float>(top + 116 - glassTop);
      vec3 c = glm::mix(vec3(0.55f, 0.64f, 0.72f), vec3(0.14f, 0.16f, 0.20f), std::min(1.0f, t * 1.6f));
      if (awning && py < glassTop + 10) c *= 0.6f;
      const bool inDoor = door && px > doorX + 1 && px < doorX + 26;
      if (!inDoor) {
        // Goods: coloured boxes on two shelves, lit from inside.
        const int shelf = (py - glassTop) / 22;
        const int item = (px - x0) / 10;
        if ((py - glassTop) % 22 > 8 && shelf >= 1 && Rand(item, shelf, h) < 0.7f)
          c = glm::mix(c, kShopColours[Hash(item, shelf, h) % 8] * 1.1f + vec3(0.1f), 0.7f);
        if ((py - glassTop) % 22 == 21) c = vec3(0.85f, 0.80f, 0.70f);
      } else {
        c = glm::mix(c, vec3(0.30f, 0.26f, 0.22f), 0.4f);
        if (py > top + 70 && py < top + 74 && px > doorX + 18 && px < doorX + 23) c = vec3(0.8f, 0.75f, 0.5f);
      }
      return c + (Rand(px, py, seed + 9) - 0.5f) * 0.03f;
    });
    // Plinth.
    cv.Rect(x, top + 116, x + kBayPixels, top + kRowPixels, st.wall * 0.55f, seed + 8);
  }
}

void PaintRoof(const Canvas& cv, int top, std::uint32_t seed) {
  const int half = kFacadeWidth / 2;
  cv.Fill(0, top, half, top + kRowPixels, [&](int x, int y) {
    const float speck = Rand(x, y, seed);
    float g = 0.42f + (speck - 0.5f) * 0.16f;
    if (speck > 0.93f) g += 0.15f;
    if (Rand(x / 16, y / 16, seed + 1) > 0.8f) g *= 0.92f;
    return vec3(g, g * 0.99f, g * 0.96f);
  });
  cv.Fill(half, top, kFacadeWidth, top + kRowPixels, [&](int x, int y) {
    const float g = 0.80f + (Rand(x, y, seed + 2) - 0.5f) * 0.05f - (y % 32 == 0 ? 0.08f : 0.0f);
    return vec3(g, g, g * 0.98f);
  });
}

vec3 AsphaltPixel(int x, int y, std::uint32_t seed) {
  constexpr int p = kAsphaltPixels;
  float g = 0.22f + (Rand(x, y, seed) - 0.5f) * 0.07f;
  if (Rand(x, y, seed + 1) > 0.93f) g += 0.07f; // stones in the mix
  g += (Noise(x, y, 32, seed + 2, p) - 0.5f) * 0.05f + (Noise(x, y, 128, seed + 3, p) - 0.5f) * 0.07f;
  return vec3(g, g, g * 1.05f);
}

} // namespace

float CityTextures::BayWidth(int style) { return kStyleList[std::clamp(style, 0, kStyles - 1)].bay; }
float CityTextures::FloorHeight(int style) { return kStyleList[std::clamp(style, 0, kStyles - 1)].floor; }

glm::vec3 CityTextures::WallColour(int style) { return kStyleList[std::clamp(style, 0, kStyles - 1)].wall; }

glm::vec2 CityTextures::FacadeRow(int style, bool shops) {
  const int row = 1 + std::clamp(style, 0, kStyles - 1) + (shops ? kStyles : 0);
  const float h = static_cast<float>(kFacadeHeight);
  return {1.0f - (static_cast<float>((row + 1) * kRowPixels) - 0.5f) / h,
          1.0f - (static_cast<float>(row * kRowPixels) + 0.5f) / h};
}

glm::vec2 CityTextures::RoofRow() {
  const float h = static_cast<float>(kFacadeHeight);
  return {1.0f - (static_cast<float>(kRowPixels) - 2.0f) / h, 1.0f - 2.0f / h};
}

render::Bitmap CityTextures::PaintFacades(std::uint32_t seed) {
  render::Bitmap b(kFacadeWidth, kFacadeHeight);
  const Canvas cv{b};
  PaintRoof(cv, 0, seed);
  for (int s = 0; s < kStyles; ++s) {
    PaintUpper(cv, s, (1 + s) * kRowPixels, seed + static_cast<std::uint32_t>(s) * 31);
    PaintShops(cv, s, (1 + kStyles + s) * kRowPixels, seed + static_cast<std::uint32_t>(s) * 37);
  }
  return b;
}

render::Bitmap CityTextures::PaintAsphalt(std::uint32_t seed) {
  constexpr int p = kAsphaltPixels;
  render::Bitmap b(p, p);
  const Canvas cv{b};
  // Repairs (darker, sharp-edged), cracks and an oil stain over worn asphalt.
  struct Patch {
    int x0, y0, x1, y1;
  };
  const Patch patches[] = {{40, 60, 200, 150}, {300, 260, 380, 430}, {120, 380, 170, 470}};
  cv.Fill(0, 0, p, p, [&](int x, int y) {
    vec3 c = AsphaltPixel(x, y, seed);
    for (const Patch& q : patches) {
      if (x >= q.x0 && x < q.x1 && y >= q.y0 && y < q.y1) c *= (x - q.x0 < 2 || y - q.y0 < 2) ? 0.65f : 0.8f;
    }
    if (x > 230 && x < 470 && y > 190 && y < 310) {
      const float crack = std::abs(std::sin(static_cast<float>(x) * 0.05f + Noise(x, y, 64, seed + 11, p) * 6.0f) * 40.0f +
                                   250.0f - static_cast<float>(y));
      if (crack < 1.2f) c *= 0.55f;
    }
    if (y > 20 && y < 200 && x > 400 && x < 480) {
      const float crack = std::abs(std::sin(static_cast<float>(y) * 0.07f + Noise(x, y, 32, seed + 12, p) * 4.0f) * 25.0f +
                                   440.0f - static_cast<float>(x));
      if (crack < 1.0f) c *= 0.6f;
    }
    const float dx = static_cast<float>(x - 420) / 40.0f, dy = static_cast<float>(y - 90) / 24.0f;
    if (dx * dx + dy * dy < 1.0f) c *= 0.75f + 0.2f * (dx * dx + dy * dy);
    return c;
  });
  return b;
}

render::Bitmap CityTextures::PaintPaving(std::uint32_t seed) {
  constexpr int p = kGroundPixels, slab = p / 8; // half-metre slabs
  render::Bitmap b(p, p);
  const Canvas cv{b};
  cv.Fill(0, 0, p, p, [&](int x, int y) {
    if (x % slab < 2 || y % slab < 2) return vec3(0.42f, 0.41f, 0.40f) + (Rand(x, y, seed + 20) - 0.5f) * 0.04f;
    const float shade = 0.66f + (Rand(x / slab, y / slab, seed + 21) - 0.5f) * 0.09f;
    const float g = shade + (Rand(x, y, seed + 22) - 0.5f) * 0.05f + (Noise(x, y, 64, seed + 23, p) - 0.5f) * 0.06f;
    return vec3(g, g * 0.985f, g * 0.95f);
  });
  return b;
}

render::Bitmap CityTextures::PaintGrass(std::uint32_t seed) {
  constexpr int p = kGroundPixels;
  render::Bitmap b(p, p);
  const Canvas cv{b};
  cv.Fill(0, 0, p, p, [&](int x, int y) {
    const float n = Noise(x, y, 64, seed + 30, p) * 0.6f + Noise(x, y, 16, seed + 31, p) * 0.4f;
    const float blade = (Rand(x, y, seed + 32) - 0.5f) * 0.10f;
    return vec3(0.24f + 0.08f * n + blade * 0.5f, 0.40f + 0.14f * n + blade, 0.15f + 0.05f * n + blade * 0.3f);
  });
  return b;
}

namespace {

constexpr std::uint32_t kSeed = 7;
constexpr int kPictures = 4;

struct Painted {
  render::Bitmap pictures[kPictures];
  render::Texture::Blocks blocks[kPictures]; // made ahead on the painting thread (see Texture)
};

const char* const kNames[kPictures] = {CityTextures::kFacades, CityTextures::kAsphalt, CityTextures::kPaving,
                                       CityTextures::kGrass};

// Each picture painted alone: what a texture paints again when it needs its pixels once more.
render::Bitmap Paint(int picture) {
  switch (picture) {
  case 0: return CityTextures::PaintFacades(kSeed);
  case 1: return CityTextures::PaintAsphalt(kSeed);
  case 2: return CityTextures::PaintPaving(kSeed);
  default: return CityTextures::PaintGrass(kSeed);
  }
}

Painted PaintAll() {
  Painted painted;
  for (int i = 0; i < kPictures; ++i) painted.pictures[i] = Paint(i);
  return painted;
}

std::mutex paintMutex;
std::future<Painted> ahead; // painting on its own thread, once started

} // namespace

void CityTextures::PaintAhead() {
  const std::lock_guard<std::mutex> lock(paintMutex);
  static bool started = false;
  if (started) return;
  started = true;
  ahead = std::async(std::launch::async, [] {
    // Compressed here as well, so the upload in the city's first frame only hands the blocks over.
    Painted painted = PaintAll();
    for (int i = 0; i < kPictures; ++i) painted.blocks[i] = render::Texture::CompressAhead(painted.pictures[i], true);
    return painted;
  });
}

void CityTextures::Ensure() {
  // Painted once a run; a library that forgot them (tests) is handed them again.
  static std::shared_ptr<render::Texture> kept[kPictures];
  const std::lock_guard<std::mutex> lock(paintMutex);
  if (!kept[0]) {
    Painted painted = ahead.valid() ? ahead.get() : PaintAll();
    for (int i = 0; i < kPictures; ++i) {
      // Painted again for a new texture limit rather than kept: the GL texture holds them.
      kept[i] = std::make_shared<render::Texture>(kNames[i], [i] { return Paint(i); }, std::move(painted.pictures[i]));
      kept[i]->blendMipLevels = false;
      kept[i]->compress = true; // opaque, and most of the city's texture memory
      kept[i]->UseBlocks(std::move(painted.blocks[i]));
    }
  }
  for (int i = 0; i < kPictures; ++i) render::TextureLibrary::Add(kNames[i], kept[i]);
}

} // namespace traffic
