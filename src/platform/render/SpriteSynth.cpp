#include "platform/render/SpriteSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace render {
namespace {

// Shapes are signed distances in pixels (negative inside) over a picture with its origin at the
// centre, x to the right and y up.
using Shape = std::function<float(glm::vec2)>;

float Circle(glm::vec2 p, float r) { return glm::length(p) - r; }

float Ring(glm::vec2 p, float r, float halfWidth) { return std::abs(glm::length(p) - r) - halfWidth; }

float Box(glm::vec2 p, glm::vec2 half, float round) {
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(round);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - a - ab * t) - r;
}

// A convex polygon, corners counter-clockwise: the farthest edge line (exact enough at the
// edges, where the smoothing happens).
float Convex(glm::vec2 p, std::initializer_list<glm::vec2> corners) {
  const glm::vec2* c = corners.begin();
  const std::size_t n = corners.size();
  float d = -1e9f;
  for (std::size_t i = 0; i < n; ++i) {
    const glm::vec2 a = c[i], b = c[(i + 1) % n];
    const glm::vec2 edge = glm::normalize(b - a);
    const glm::vec2 outward(edge.y, -edge.x);
    d = std::max(d, glm::dot(p - a, outward));
  }
  return d;
}

float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

// Three ribs across a pedal plate.
float Ribs(glm::vec2 p, float halfWidth, float spacing) {
  float d = 1e9f;
  for (int i = -1; i <= 1; ++i) d = Union(d, Box(p - glm::vec2(0, i * spacing), {halfWidth, 4.0f}, 3.0f));
  return d;
}

// A head and shoulders; the six avatars tell themselves apart by hair, cap, glasses and bun.
float Bust(glm::vec2 p) { return Union(Circle(p - glm::vec2(0, 16), 30), Box(p - glm::vec2(0, -44), {50, 22}, 20)); }

float Avatar(glm::vec2 p, int look) {
  const glm::vec2 head = p - glm::vec2(0, 16);
  float d = Bust(p);
  switch (look) {
  case 1: // a cap with its peak
    d = Union(d, Cut(Circle(head, 33), Box(head - glm::vec2(0, -22), {40, 30}, 0)));
    d = Union(d, Box(head - glm::vec2(22, 12), {24, 5}, 3));
    break;
  case 2: // long hair to the shoulders
    d = Union(d, Box(head - glm::vec2(0, -6), {37, 30}, 16));
    break;
  case 3: // spikes
    for (int i = -2; i <= 2; ++i)
      d = Union(d, Convex(head - glm::vec2(i * 12.0f, 26), {{-8, 0}, {8, 0}, {0, 22}}) - 1.0f);
    break;
  case 4: // glasses
    d = Cut(d, Union(Ring(head - glm::vec2(-12, 2), 8, 2.5f), Ring(head - glm::vec2(12, 2), 8, 2.5f)));
    break;
  case 5: // a bun on top
    d = Union(d, Circle(head - glm::vec2(0, 38), 13));
    break;
  default: break;
  }
  return d;
}

// A wheel seen from the side for the garage's wheel buttons: tyre ring, rim ring, `spokes`
// spokes of half-width `width`, hub.
float WheelIcon(glm::vec2 p, int spokes, float width, float rim) {
  float d = Ring(p, 56, 6);
  d = Union(d, Ring(p, rim, 3));
  d = Union(d, Circle(p, 10));
  for (int i = 0; i < spokes; ++i) {
    const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / static_cast<float>(spokes);
    d = Union(d, Segment(p, {0, 0}, {std::sin(a) * rim, std::cos(a) * rim}, width));
  }
  return d;
}

// A spoiler seen from behind for the garage's spoiler buttons: a wing `h` above the boot line,
// on two posts when it stands off it.
float SpoilerIcon(glm::vec2 p, float wing, float h, float thick) {
  float d = Box(p - glm::vec2(0, -40), {56, 4}, 2); // the boot line
  if (wing <= 0) return Union(d, Segment(p, {-30, -10}, {30, 10}, 3)); // none: struck through
  d = Union(d, Box(p - glm::vec2(0, -36 + h), {wing, thick}, 2));
  if (h > 12)
    for (float x : {-wing * 0.6f, wing * 0.6f}) d = Union(d, Box(p - glm::vec2(x, -36 + h * 0.5f), {3, h * 0.5f}, 1));
  return d;
}

// A car seen from the side for the vehicle offer: a body `len` long and `h` high on two wheels,
// a cabin from `c0` to `c1` (x, the nose to the right) `ch` above the body.
float CarIcon(glm::vec2 p, float len, float h, float c0, float c1, float ch) {
  const float base = -22.0f;
  float d = Box(p - glm::vec2(0, base + h * 0.5f), {len * 0.5f, h * 0.5f}, 6);
  d = Union(d, Box(p - glm::vec2((c0 + c1) * 0.5f, base + h + ch * 0.5f - 2), {(c1 - c0) * 0.5f, ch * 0.5f}, 8));
  for (float x : {-len * 0.3f, len * 0.3f}) d = Cut(d, Circle(p - glm::vec2(x, base), 15));
  for (float x : {-len * 0.3f, len * 0.3f}) d = Union(d, Ring(p - glm::vec2(x, base), 9, 4));
  return d;
}

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"arrowLeft", [](glm::vec2 p) { return Convex(p, {{-44, 0}, {36, -46}, {36, 46}}) - 6.0f; }},
      {"arrowRight", [](glm::vec2 p) { return Convex(p, {{44, 0}, {-36, 46}, {-36, -46}}) - 6.0f; }},
      {"pedalGas", [](glm::vec2 p) { return Cut(Box(p, {26, 58}, 10), Ribs(p, 16, 24)); }},
      {"pedalBrake", [](glm::vec2 p) { return Cut(Box(p, {50, 40}, 12), Ribs(p, 38, 20)); }},
      {"steeringWheel",
       [](glm::vec2 p) {
         float d = Ring(p, 54, 7);
         d = Union(d, Circle(p, 14));
         d = Union(d, Segment(p, {-50, 4}, {50, 4}, 6));
         d = Union(d, Segment(p, {0, 0}, {0, -50}, 6));
         return d;
       }},
      {"iconPause", [](glm::vec2 p) { return Union(Box(p - glm::vec2(-18, 0), {11, 40}, 4), Box(p - glm::vec2(18, 0), {11, 40}, 4)); }},
      {"iconReset",
       [](glm::vec2 p) {
         // Three quarters of a ring, opening at the top right, with an arrowhead at its end.
         const float angle = std::atan2(p.y, p.x); // -pi..pi, 0 to the right
         const bool open = angle > 0.0f && angle < std::numbers::pi_v<float> * 0.5f;
         float d = open ? 1e9f : Ring(p, 40, 7);
         d = Union(d, Convex(p, {{28, 4}, {62, 4}, {45, 26}}) - 1.0f);
         return d;
       }},
      {"circle", [](glm::vec2 p) { return Circle(p, 60); }},
      // A phone turned on its side with a curved arrow over it: steering by tilting.
      {"iconTilt",
       [](glm::vec2 p) {
         const glm::vec2 q(p.x * 0.94f + p.y * 0.34f, -p.x * 0.34f + p.y * 0.94f); // a fifth of a turn
         float d = Cut(Box(q - glm::vec2(0, -8), {46, 26}, 8), Box(q - glm::vec2(0, -8), {36, 17}, 3));
         const float angle = std::atan2(p.y - 4, p.x);
         if (angle > 0.5f && angle < 2.6f) d = Union(d, Ring(p - glm::vec2(0, 4), 52, 5));
         d = Union(d, Convex(p, {{-56, 36}, {-36, 40}, {-52, 56}}) - 1.0f);
         return d;
       }},
      // A key: a ring for the bow, the shaft, two teeth.
      {"iconKey",
       [](glm::vec2 p) {
         float d = Ring(p - glm::vec2(-30, 0), 20, 8);
         d = Union(d, Box(p - glm::vec2(18, 0), {34, 7}, 2));
         d = Union(d, Box(p - glm::vec2(42, -14), {5, 12}, 2));
         d = Union(d, Box(p - glm::vec2(26, -11), {5, 9}, 2));
         return d;
       }},
      {"avatar0", [](glm::vec2 p) { return Avatar(p, 0); }},
      {"avatar1", [](glm::vec2 p) { return Avatar(p, 1); }},
      {"avatar2", [](glm::vec2 p) { return Avatar(p, 2); }},
      {"avatar3", [](glm::vec2 p) { return Avatar(p, 3); }},
      {"avatar4", [](glm::vec2 p) { return Avatar(p, 4); }},
      {"avatar5", [](glm::vec2 p) { return Avatar(p, 5); }},
      // Points down in its own picture: the HUD's direction arrow is turned a half turn about
      // the vertical axis and then about the screen's normal, which brings "ahead" to the top.
      {"wheel_stock", [](glm::vec2 p) { return WheelIcon(p, 4, 3, 34); }},
      {"wheel_fivespoke", [](glm::vec2 p) { return WheelIcon(p, 5, 7, 40); }},
      {"wheel_mesh", [](glm::vec2 p) { return WheelIcon(p, 14, 2, 42); }},
      {"wheel_turbine", [](glm::vec2 p) { return WheelIcon(p, 8, 4, 40); }},
      {"wheel_deepdish", [](glm::vec2 p) { return WheelIcon(p, 6, 4, 30); }},
      {"wheel_offroad", [](glm::vec2 p) { return Union(WheelIcon(p, 6, 8, 32), Ring(p, 50, 8)); }},
      {"wheel_steelie", [](glm::vec2 p) { return Cut(Union(Circle(p, 40), Ring(p, 56, 6)), Ring(p, 26, 4)); }},
      {"wheel_splitstar", [](glm::vec2 p) { return WheelIcon(p, 10, 3, 42); }},
      {"spoiler_none", [](glm::vec2 p) { return SpoilerIcon(p, 0, 0, 0); }},
      {"spoiler_lip", [](glm::vec2 p) { return SpoilerIcon(p, 44, 8, 4); }},
      {"spoiler_ducktail", [](glm::vec2 p) { return SpoilerIcon(p, 48, 10, 7); }},
      {"spoiler_gtwing", [](glm::vec2 p) { return SpoilerIcon(p, 56, 34, 5); }},
      {"spoiler_swanneck", [](glm::vec2 p) { return SpoilerIcon(p, 52, 46, 4); }},
      {"spoiler_racewing", [](glm::vec2 p) { return Union(SpoilerIcon(p, 58, 56, 5), Box(p - glm::vec2(0, 30), {58, 3}, 1)); }},
      {"car_saloon", [](glm::vec2 p) { return CarIcon(p, 116, 22, -34, 22, 22); }},
      {"car_hatch", [](glm::vec2 p) { return CarIcon(p, 100, 22, -46, 18, 24); }},
      {"car_coupe", [](glm::vec2 p) { return CarIcon(p, 120, 18, -38, 10, 16); }},
      {"car_pickup", [](glm::vec2 p) { return Union(CarIcon(p, 124, 26, -4, 34, 26), Box(p - glm::vec2(-40, 8), {20, 4}, 1)); }},
      {"car_suv", [](glm::vec2 p) { return CarIcon(p, 116, 30, -50, 30, 28); }},
      {"directionArrow",
       [](glm::vec2 p) { return Union(Convex(p, {{0, -56}, {44, -4}, {-44, -4}}) - 2.0f, Box(p - glm::vec2(0, 24), {13, 30}, 3)); }},
  };
  return shapes;
}

} // namespace

std::optional<Bitmap> SpriteSynth::Draw(const std::string& resourcePath) {
  constexpr std::string_view kPrefix = "sprites/";
  if (resourcePath.rfind(kPrefix, 0) != 0) return std::nullopt;
  const auto it = Shapes().find(resourcePath.substr(kPrefix.size()));
  if (it == Shapes().end()) return std::nullopt;
  Bitmap picture(kSize, kSize, {255, 255, 255, 0});
  const float half = kSize * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Bitmap rows run from the top: y up is the row count reversed.
      const glm::vec2 p(static_cast<float>(x) + 0.5f - half, half - (static_cast<float>(y) + 0.5f));
      const float coverage = std::clamp(0.5f - it->second(p), 0.0f, 1.0f);
      picture.Set(x, y, {255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255.0f))});
    }
  }
  return picture;
}

Bitmap SpriteSynth::AppIcon() {
  const Bitmap disc = *Draw("sprites/circle");
  const Bitmap wheel = *Draw("sprites/steeringWheel");
  Bitmap icon(kSize, kSize, {0, 0, 0, 0});
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float w = static_cast<float>(wheel.At(x, y).a) / 255.0f;
      auto mix = [w](float under) { return static_cast<std::uint8_t>(std::lround(under * (1 - w) + 255.0f * w)); };
      icon.Set(x, y, {mix(235), mix(120), mix(30), disc.At(x, y).a});
    }
  return icon;
}

} // namespace render
