#include "platform/render/SpriteSynth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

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

// A grid of rounded studs, `columns` by `rows`, `dx` and `dy` apart, centred on the origin.
float Studs(glm::vec2 p, int columns, int rows, float dx, float dy) {
  float d = 1e9f;
  for (int c = 0; c < columns; ++c)
    for (int r = 0; r < rows; ++r) {
      const glm::vec2 at((static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * dx,
                         (static_cast<float>(r) - static_cast<float>(rows - 1) * 0.5f) * dy);
      d = Union(d, Box(p - at, {dx * 0.3f, dy * 0.22f}, 3.0f));
    }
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

// Chevrons pointing up, `count` of them `spacing` apart, for the tread of the grip icon.
float Chevrons(glm::vec2 p, int count, float spacing, float halfWidth) {
  float d = 1e9f;
  for (int i = 0; i < count; ++i) {
    const float y = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * spacing;
    d = Union(d, Segment(p, {-halfWidth, y - halfWidth * 0.6f}, {0, y}, 4.0f));
    d = Union(d, Segment(p, {halfWidth, y - halfWidth * 0.6f}, {0, y}, 4.0f));
  }
  return d;
}

// A point turned by `turns` of a full turn (counter-clockwise) about the origin.
glm::vec2 Turned(glm::vec2 p, float turns) {
  const float a = -turns * 2.0f * std::numbers::pi_v<float>;
  return {p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a)};
}

// Part of a ring between two angles (radians, 0 to the right, counter-clockwise), round ends.
float Arc(glm::vec2 p, float r, float halfWidth, float from, float to) {
  const float angle = std::atan2(p.y, p.x);
  auto inside = [&](float a) {
    float t = a - from;
    while (t < 0) t += 2.0f * std::numbers::pi_v<float>;
    return t <= to - from;
  };
  if (inside(angle)) return Ring(p, r, halfWidth);
  const glm::vec2 a(std::cos(from) * r, std::sin(from) * r), b(std::cos(to) * r, std::sin(to) * r);
  return std::min(glm::length(p - a), glm::length(p - b)) - halfWidth;
}

// The speedometer's scale: a three-quarter ring open at the bottom with a tick every
// twentieth of the sweep (longer every fifth), read clockwise from the bottom left.
float GaugeScale(glm::vec2 p) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float from = -0.25f * kPi, to = 1.25f * kPi; // the gap is the bottom quarter
  float d = Arc(p, 50, 1.2f, from, to);
  for (int i = 0; i <= 20; ++i) {
    const float a = to - (to - from) * static_cast<float>(i) / 20.0f;
    const glm::vec2 dir(std::cos(a), std::sin(a));
    const float inner = i % 5 == 0 ? 36.0f : 42.0f;
    d = Union(d, Segment(p, dir * inner, dir * 50.0f, i % 5 == 0 ? 2.6f : 1.6f));
  }
  return d;
}

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"arrowLeft", [](glm::vec2 p) { return Convex(p, {{-44, 0}, {36, -46}, {36, 46}}) - 6.0f; }},
      {"arrowRight", [](glm::vec2 p) { return Convex(p, {{44, 0}, {-36, 46}, {-36, -46}}) - 6.0f; }},
      // The accelerator: a tall pad hinged at the floor, ribbed across.
      {"pedalGas",
       [](glm::vec2 p) {
         float d = Cut(Box(p - glm::vec2(0, 6), {26, 50}, 10), Studs(p - glm::vec2(0, 6), 1, 4, 48, 22));
         return Union(d, Box(p - glm::vec2(0, -54), {20, 5}, 2)); // the hinge
       }},
      // The brake: a wide pad, wider at its foot, on its arm from above, ribbed across.
      {"pedalBrake",
       [](glm::vec2 p) {
         const glm::vec2 q = p - glm::vec2(0, -18);
         float pad = Convex(q, {{-48, -28}, {48, -28}, {40, 28}, {-40, 28}}) - 6.0f;
         float d = Cut(pad, Studs(q, 1, 3, 90, 18));
         return Union(d, Box(p - glm::vec2(0, 34), {8, 24}, 4)); // the arm
       }},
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
      // Points down in its own picture: the HUD's direction arrow is turned a half turn about
      // the vertical axis and then about the screen's normal, which brings "ahead" to the top.
      {"directionArrow",
       [](glm::vec2 p) { return Union(Convex(p, {{0, -56}, {44, -4}, {-44, -4}}) - 2.0f, Box(p - glm::vec2(0, 24), {13, 30}, 3)); }},
      // Grip: a tyre's tread face with chevron grooves.
      {"iconGrip",
       [](glm::vec2 p) {
         const float tyre = Box(p, {32, 54}, 12);
         const float grooves = std::max(Chevrons(p - glm::vec2(0, 8), 4, 26, 22), Box(p, {24, 50}, 0));
         return Cut(tyre, grooves);
       }},
      // Drift: a car seen from above, turned across its way, with two curved skid marks
      // behind it.
      {"iconDrift",
       [](glm::vec2 p) {
         const glm::vec2 q = Turned(p - glm::vec2(10, 14), -0.1f);
         float car = Box(q, {15, 32}, 9);
         for (float x : {-17.0f, 17.0f})
           for (float y : {-18.0f, 18.0f}) car = Union(car, Box(q - glm::vec2(x, y), {4, 8}, 2)); // wheels
         car = Cut(car, Box(q - glm::vec2(0, 10), {10, 5}, 2));  // the windscreen
         car = Cut(car, Box(q - glm::vec2(0, -16), {10, 3}, 2)); // the rear window
         constexpr float kPi = std::numbers::pi_v<float>;
         float d = car;
         d = Union(d, Arc(p - glm::vec2(58, -4), 68, 3.5f, 1.08f * kPi, 1.32f * kPi));
         d = Union(d, Arc(p - glm::vec2(58, -4), 42, 3.5f, 1.12f * kPi, 1.44f * kPi));
         return d;
       }},
      // Repair: a wrench across the picture, its open jaw at the top right.
      {"iconRepair",
       [](glm::vec2 p) {
         const glm::vec2 q = Turned(p, 0.125f); // the wrench lies along q's y axis
         float d = Box(q - glm::vec2(0, -14), {8, 38}, 6);
         d = Union(d, Circle(q - glm::vec2(0, 30), 20));
         d = Cut(d, Box(q - glm::vec2(0, 44), {8, 16}, 2)); // the jaw
         d = Cut(d, Circle(q - glm::vec2(0, -42), 4));      // the hanging hole
         return d;
       }},
      // A small play mark: "for a video".
      {"iconVideo", [](glm::vec2 p) { return Convex(p, {{44, 0}, {-30, 42}, {-30, -42}}) - 8.0f; }},
      // A fuel pump: body with its window, hose and nozzle.
      {"iconFuel",
       [](glm::vec2 p) {
         float d = Cut(Box(p - glm::vec2(-10, -4), {28, 46}, 6), Box(p - glm::vec2(-10, 22), {18, 12}, 3));
         d = Union(d, Box(p - glm::vec2(-10, -52), {36, 5}, 2));
         d = Union(d, Segment(p, {18, 20}, {38, 8}, 4.5f));
         d = Union(d, Segment(p, {38, 8}, {38, -24}, 4.5f));
         d = Union(d, Segment(p, {38, -24}, {26, -30}, 4.5f));
         return d;
       }},
      // A mission zone on the minimap: a dot in a ring.
      {"mapZone", [](glm::vec2 p) { return Union(Circle(p, 26), Ring(p, 48, 8)); }},
      // The arrow's target on the minimap: a map pin with its point at the bottom centre.
      {"mapTarget",
       [](glm::vec2 p) {
         const float head = Circle(p - glm::vec2(0, 18), 34);
         const float point = Convex(p, {{0, -58}, {28, 0}, {-28, 0}});
         return Cut(Union(head, point), Circle(p - glm::vec2(0, 18), 13));
       }},
      // The menu's pictures. Traffic: a traffic light on its post.
      {"iconTraffic",
       [](glm::vec2 p) {
         float d = Box(p - glm::vec2(0, 8), {24, 50}, 10);
         for (float y : {-24.0f, 8.0f, 40.0f}) d = Cut(d, Circle(p - glm::vec2(0, y), 10));
         for (float y : {-24.0f, 40.0f}) d = Union(d, Circle(p - glm::vec2(0, y), 5)); // two lamps out, one lit
         d = Union(d, Box(p - glm::vec2(0, -52), {5, 10}, 1));
         return d;
       }},
      // Parking: a "P" on a sign.
      {"iconParking",
       [](glm::vec2 p) {
         float sign = Box(p, {52, 52}, 14);
         float letter = Box(p - glm::vec2(-14, 0), {8, 34}, 2);
         letter = Union(letter, Cut(Box(p - glm::vec2(2, 14), {22, 20}, 18), Box(p - glm::vec2(-2, 14), {12, 8}, 6)));
         return Cut(sign, letter);
       }},
      // A present: a box with its lid, a ribbon down the middle and a bow.
      {"iconGift",
       [](glm::vec2 p) {
         float d = Union(Box(p - glm::vec2(0, -18), {40, 30}, 4), Box(p - glm::vec2(0, 20), {46, 9}, 3));
         d = Cut(d, Box(p - glm::vec2(0, -18), {6, 40}, 0));
         d = Cut(d, Box(p - glm::vec2(0, 7), {50, 3}, 0));
         d = Union(d, Ring(p - glm::vec2(-14, 40), 10, 4));
         d = Union(d, Ring(p - glm::vec2(14, 40), 10, 4));
         return d;
       }},
      // A calendar page: two rings over a page with a grid of days.
      {"iconCalendar",
       [](glm::vec2 p) {
         float d = Box(p - glm::vec2(0, -4), {48, 46}, 8);
         for (int r = 0; r < 3; ++r)
           for (int c = 0; c < 4; ++c)
             d = Cut(d, Box(p - glm::vec2(-27.0f + 18.0f * static_cast<float>(c), -30.0f + 17.0f * static_cast<float>(r)), {6, 5}, 1));
         d = Cut(d, Box(p - glm::vec2(0, 30), {48, 2}, 0));
         for (float x : {-22.0f, 22.0f}) d = Union(d, Box(p - glm::vec2(x, 44), {5, 12}, 4));
         return d;
       }},
      // The garage: a roof over a door of slats.
      {"iconGarage",
       [](glm::vec2 p) {
         float d = Convex(p, {{-58, 12}, {58, 12}, {0, 52}}) - 2.0f;
         d = Union(d, Box(p - glm::vec2(0, -22), {46, 34}, 3));
         for (int i = 0; i < 4; ++i) d = Cut(d, Box(p - glm::vec2(0, -44.0f + 14.0f * static_cast<float>(i)), {34, 3}, 1));
         return d;
       }},
      // The garage's tabs. Paint: a spray can with its mist.
      {"iconPaint",
       [](glm::vec2 p) {
         float d = Box(p - glm::vec2(-14, -14), {22, 38}, 8);
         d = Union(d, Box(p - glm::vec2(-14, 32), {10, 8}, 2)); // the nozzle
         for (const glm::vec2 dot : {glm::vec2(16, 40), glm::vec2(30, 30), glm::vec2(30, 50), glm::vec2(44, 40), glm::vec2(44, 20), glm::vec2(44, 60)})
           d = Union(d, Circle(p - dot, 5));
         return d;
       }},
      // Suspension: a coil spring between two plates.
      {"iconSpring",
       [](glm::vec2 p) {
         float d = Union(Box(p - glm::vec2(0, 50), {34, 5}, 2), Box(p - glm::vec2(0, -50), {34, 5}, 2));
         for (int i = 0; i < 5; ++i) {
           const float y0 = -40.0f + 16.0f * static_cast<float>(i), y1 = y0 + 16.0f;
           d = Union(d, Segment(p, {-24, y0}, {24, y0 + 8}, 4.5f));
           d = Union(d, Segment(p, {24, y0 + 8}, {-24, y1}, 4.5f));
         }
         return d;
       }},
      // Camber: two wheels leaning in at the top, seen from behind, on the ground line.
      {"iconCamber",
       [](glm::vec2 p) {
         float d = Box(p - glm::vec2(0, -52), {56, 3}, 1);
         d = Union(d, Box(Turned(p - glm::vec2(-32, -6), 0.03f), {12, 40}, 6));
         d = Union(d, Box(Turned(p - glm::vec2(32, -6), -0.03f), {12, 40}, 6));
         d = Union(d, Segment(p, {-20, 0}, {20, 0}, 3.0f)); // the axle
         return d;
       }},
      // The number plate: a plate with its text as two bars.
      {"iconPlate",
       [](glm::vec2 p) {
         float d = Cut(Box(p, {56, 24}, 6), Box(p, {48, 16}, 3));
         for (float x : {-22.0f, 0.0f, 22.0f}) d = Union(d, Box(p - glm::vec2(x, 0), {7, 10}, 2));
         return d;
       }},
      // The buttons of the menus and panels. Profile: a head and shoulders.
      {"iconProfile", [](glm::vec2 p) { return Bust(p); }},
      // Settings: a gear of eight teeth round a hole.
      {"iconSettings",
       [](glm::vec2 p) {
         float d = Circle(p, 38);
         for (int i = 0; i < 8; ++i) d = Union(d, Box(Turned(p, static_cast<float>(i) / 8.0f) - glm::vec2(0, 44), {10, 12}, 3));
         return Cut(d, Circle(p, 16));
       }},
      // Quit: the power mark, a ring open at the top with a bar through the gap.
      {"iconQuit",
       [](glm::vec2 p) {
         constexpr float kUp = std::numbers::pi_v<float> * 0.5f;
         return Union(Arc(p, 40, 7, kUp + 0.65f, kUp - 0.65f + 2.0f * std::numbers::pi_v<float>), Segment(p, {0, 6}, {0, 54}, 7));
       }},
      // Back and on: an arrow to the left; a chevron to the right.
      {"iconBack",
       [](glm::vec2 p) {
         float d = Segment(p, {-40, 0}, {44, 0}, 8);
         d = Union(d, Segment(p, {-40, 0}, {-8, 32}, 8));
         return Union(d, Segment(p, {-40, 0}, {-8, -32}, 8));
       }},
      {"iconNext", [](glm::vec2 p) { return Union(Segment(p, {-18, 40}, {22, 0}, 10), Segment(p, {-18, -40}, {22, 0}, 10)); }},
      // Home: a house with its door.
      {"iconHome",
       [](glm::vec2 p) {
         float d = Convex(p, {{-58, 4}, {58, 4}, {0, 54}}) - 2.0f;
         d = Union(d, Box(p - glm::vec2(0, -24), {40, 32}, 3));
         return Cut(d, Box(p - glm::vec2(0, -36), {11, 21}, 2));
       }},
      // Abort: a cross.
      {"iconClose", [](glm::vec2 p) { return Union(Segment(p, {-36, -36}, {36, 36}, 9), Segment(p, {-36, 36}, {36, -36}, 9)); }},
      // The graphics quality: a framed picture of two hills under the sun.
      {"iconQuality",
       [](glm::vec2 p) {
         float d = Cut(Box(p, {56, 44}, 7), Box(p, {46, 34}, 3));
         d = Union(d, Convex(p, {{-44, -32}, {4, -32}, {-20, 6}}));
         d = Union(d, Convex(p, {{-16, -32}, {44, -32}, {44, -20}, {16, 14}}));
         return Union(d, Circle(p - glm::vec2(24, 16), 9));
       }},
      // The frame-rate counter: a dial with its needle.
      {"iconGauge",
       [](glm::vec2 p) {
         const glm::vec2 q = p - glm::vec2(0, -16);
         float d = Arc(q, 48, 6, 0.0f, std::numbers::pi_v<float>);
         d = Union(d, Circle(q, 10));
         for (float a : {0.55f, 1.5708f, 2.6f}) d = Union(d, Segment(q, glm::vec2(std::cos(a), std::sin(a)) * 30.0f, glm::vec2(std::cos(a), std::sin(a)) * 40.0f, 3));
         return Union(d, Segment(q, {0, 0}, {24, 26}, 5));
       }},
      // Coins: a coin with its rim.
      {"iconCoin", [](glm::vec2 p) { return Cut(Cut(Circle(p, 50), Ring(p, 37, 4)), Box(p, {7, 20}, 3)); }},
      // The garage's door button: a car door with its window and handle.
      {"iconDoor",
       [](glm::vec2 p) {
         float d = Union(Box(p - glm::vec2(0, -20), {44, 28}, 6), Convex(p, {{-44, 0}, {44, 0}, {44, 20}, {-4, 48}, {-44, 48}}));
         d = Cut(d, Convex(p, {{-34, 10}, {34, 10}, {34, 17}, {-7, 38}, {-34, 38}}));
         return Cut(d, Box(p - glm::vec2(20, -14), {11, 3}, 2));
       }},
      // The lights button: a headlamp throwing three beams.
      {"iconLights",
       [](glm::vec2 p) {
         float d = Cut(Circle(p - glm::vec2(-26, 0), 32), Box(p - glm::vec2(-60, 0), {34, 40}, 0));
         for (float y : {-24.0f, 0.0f, 24.0f}) d = Union(d, Segment(p, {16, y * 0.8f}, {54, y * 1.15f}, 5));
         return d;
       }},
      // Later: a clock face.
      {"iconClock", [](glm::vec2 p) { return Union(Union(Ring(p, 46, 6), Segment(p, {0, 0}, {0, 30}, 5)), Segment(p, {0, 0}, {22, -10}, 5)); }},
      {"gaugeScale", [](glm::vec2 p) { return GaugeScale(p); }},
      // The band the speedometer fills (a full ring: the fill draws the part it needs).
      {"gaugeBand", [](glm::vec2 p) { return Ring(p, 57, 5); }},
  };
  return shapes;
}

// Pictures with shading of their own, still tinted by an image's colour: luminance and alpha
// per point (the plates the HUD's icons sit on), or full colour (the paint picker's palette).
using Shaded = std::function<glm::vec4(glm::vec2)>;

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A plate: a face lighter at the top than at the bottom under a bright rim, so that tinted
// dark and see-through it reads as a raised, rounded button over any background.
glm::vec4 Plate(glm::vec2 p, float outline) {
  const float face = Coverage(outline);
  const float rim = Coverage(std::abs(outline + 2.5f) - 2.0f);
  const float shade = 0.42f + 0.18f * std::clamp((p.y + 60.0f) / 120.0f, 0.0f, 1.0f);
  const float alpha = std::max(face * 0.85f, rim);
  const float lum = alpha > 0 ? (face * 0.85f * shade * (1 - rim) + rim) / std::max(alpha, 1e-6f) : 1.0f;
  return {lum, lum, lum, alpha};
}

// A button's face for a coloured button: opaque, nearly its full colour, lighter towards the top
// with a bright edge above and a darker one below, so the colour stays bright and the button
// still reads as raised.
glm::vec4 ButtonFace(glm::vec2 p, float outline) {
  const float face = Coverage(outline);
  const float t = std::clamp((p.y + 60.0f) / 120.0f, 0.0f, 1.0f); // 0 bottom, 1 top
  const float edge = Coverage(std::abs(outline + 2.5f) - 2.0f);
  const float shade = 0.84f + 0.16f * t;
  const float lum = glm::mix(shade, t > 0.5f ? 1.0f : 0.62f, edge);
  return {lum, lum, lum, face};
}

// Hue along x; from white at the top through the full colour in the middle to black at the
// bottom.
glm::vec4 Palette(glm::vec2 p) {
  const float h = std::clamp((p.x + 64.0f) / 128.0f, 0.0f, 1.0f) * 6.0f;
  auto channel = [h](float offset) {
    const float k = std::fmod(offset + h, 6.0f);
    return 1.0f - std::clamp(std::min(k, 4.0f - k), 0.0f, 1.0f); // red, yellow, green, cyan, blue, magenta
  };
  const glm::vec3 hue(channel(5.0f), channel(3.0f), channel(1.0f));
  const float t = std::clamp((p.y + 64.0f) / 128.0f, 0.0f, 1.0f); // 0 bottom, 1 top
  const glm::vec3 c = t > 0.5f ? glm::mix(hue, glm::vec3(1.0f), (t - 0.5f) * 2.0f) : hue * (t * 2.0f);
  return {c, 1.0f};
}

const std::map<std::string, Shaded>& ShadedPictures() {
  static const std::map<std::string, Shaded> pictures = {
      {"plate", [](glm::vec2 p) { return Plate(p, Box(p, {61, 61}, 22)); }},
      {"plateRound", [](glm::vec2 p) { return Plate(p, Circle(p, 61)); }},
      // The rounded face of a coloured button (menus and panels), nine-sliced like the plate.
      {"buttonFace", [](glm::vec2 p) { return ButtonFace(p, Box(p, {61, 61}, 22)); }},
      // A wide plate for the pedals and the speedometer's fuel bar: rounded ends.
      {"plateWide", [](glm::vec2 p) { return Plate(p, Box(p, {61, 61}, 40)); }},
      {"colorPalette", [](glm::vec2 p) { return Palette(p); }},
      // The minimap's player car: an arrowhead pointing up with a notched tail, edged dark so it
      // stands out on a light road in any tint.
      {"mapCar",
       [](glm::vec2 p) {
         const float d = Cut(Convex(p, {{0, 50}, {-34, -40}, {34, -40}}), Convex(p, {{0, -12}, {28, -54}, {-28, -54}}));
         const float outer = Coverage(d - 8.0f), inner = Coverage(d);
         const float lum = outer > 0 ? (inner + (outer - inner) * 0.12f) / outer : 1.0f;
         return glm::vec4(lum, lum, lum, outer);
       }},
      // The speedometer's needle, pointing up from the dial's centre: a tapered blade from
      // inside the scale to its ticks, edged dark so it reads over the band and the scale.
      {"gaugeNeedle",
       [](glm::vec2 p) {
         const float d = Convex(p, {{0, 56}, {-5.5f, 30}, {5.5f, 30}}) - 1.5f;
         const float outer = Coverage(d - 2.5f), inner = Coverage(d);
         const float lum = outer > 0 ? (inner + (outer - inner) * 0.15f) / outer : 1.0f;
         return glm::vec4(lum, lum, lum, outer);
       }},
  };
  return pictures;
}

// A night skyline for the menu's backdrop, 512 x 160: towers of many heights in two rows (the
// far one paler), their windows lit here and there, clear sky above. x and y in pixels from the
// centre.
glm::vec4 Skyline(glm::vec2 p) {
  auto hash = [](int i) {
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
  };
  const float x = p.x + 256.0f, y = p.y + 80.0f; // 0..512 from the left, 0..160 from the bottom
  const glm::vec4 sky(0.0f);
  // The near row: towers 22 to 46 px wide.
  for (int row = 0; row < 2; ++row) {
    const float width = row == 0 ? 34.0f : 26.0f;
    const int i = static_cast<int>(std::floor((x + (row ? 13.0f : 0.0f)) / width));
    const float left = static_cast<float>(i) * width - (row ? 13.0f : 0.0f);
    const float top = row == 0 ? 30.0f + 90.0f * hash(i * 7 + 1) : 60.0f + 95.0f * hash(i * 5 + 3);
    const float gap = 3.0f;
    if (y > top || x < left + gap || x > left + width - gap) continue;
    // Windows: 4 x 5 px cells on a 7 x 9 grid, a third of them lit.
    const float wx = x - left - gap - 3.0f, wy = top - y - 6.0f;
    const int cx = static_cast<int>(std::floor(wx / 7.0f)), cy = static_cast<int>(std::floor(wy / 9.0f));
    const bool inWindow = wx >= 0 && wy >= 0 && x < left + width - gap - 3.0f && std::fmod(wx, 7.0f) < 4.0f && std::fmod(wy, 9.0f) < 5.0f;
    const glm::vec4 wall = row == 0 ? glm::vec4(0.11f, 0.14f, 0.24f, 1.0f) : glm::vec4(0.16f, 0.19f, 0.31f, 1.0f);
    if (inWindow && hash(i * 131 + cx * 17 + cy * 31 + row * 7) < 0.33f)
      return glm::vec4(1.0f, 0.82f, 0.45f, 1.0f) * (row == 0 ? 1.0f : 0.7f) + glm::vec4(0, 0, 0, row == 0 ? 0.0f : 0.3f);
    return wall;
  }
  return sky;
}

struct Wide {
  glm::ivec2 size;
  Shaded picture;
};

const std::map<std::string, Wide>& WidePictures() {
  static const std::map<std::string, Wide> pictures = {
      {"menuSkyline", {{512, 160}, [](glm::vec2 p) { return Skyline(p); }}},
  };
  return pictures;
}

Bitmap Paint(glm::ivec2 size, const Shaded& picture);
std::optional<Bitmap> DrawWide(const std::string& name);

} // namespace

std::optional<Bitmap> SpriteSynth::Draw(const std::string& resourcePath) {
  constexpr std::string_view kPrefix = "sprites/";
  if (resourcePath.rfind(kPrefix, 0) != 0) return std::nullopt;
  const std::string name = resourcePath.substr(kPrefix.size());
  Shaded picture;
  if (const auto it = Shapes().find(name); it != Shapes().end()) {
    const Shape& shape = it->second;
    picture = [&shape](glm::vec2 p) { return glm::vec4(1.0f, 1.0f, 1.0f, Coverage(shape(p))); };
  } else if (const auto shaded = ShadedPictures().find(name); shaded != ShadedPictures().end()) {
    picture = shaded->second;
  } else {
    return DrawWide(name);
  }
  return Paint(glm::ivec2(kSize), picture);
}

namespace {

std::optional<Bitmap> DrawWide(const std::string& name) {
  const auto it = WidePictures().find(name);
  if (it == WidePictures().end()) return std::nullopt;
  return Paint(it->second.size, it->second.picture);
}

Bitmap Paint(glm::ivec2 size, const Shaded& picture) {
  Bitmap bitmap(size.x, size.y, {255, 255, 255, 0});
  const glm::vec2 half = glm::vec2(size) * 0.5f;
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) {
      // Bitmap rows run from the top: y up is the row count reversed.
      const glm::vec2 p(static_cast<float>(x) + 0.5f - half.x, half.y - (static_cast<float>(y) + 0.5f));
      const glm::vec4 c = picture(p);
      bitmap.Set(x, y, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)});
    }
  }
  return bitmap;
}

} // namespace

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
