#include "platform/traffic/CityView.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <future>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/traffic/City.h"
#include "platform/traffic/CityLayout.h"
#include "platform/traffic/CityTextures.h"
#include "platform/traffic/StreetProps.h"

namespace traffic {
namespace {

constexpr float kGroundMargin = 40; // matches the ground slab beyond the outer roads
constexpr int kGroup = 2;           // blocks a side in one square of ground and building meshes

// Heights of the flat layers: far enough apart that they never fight in the depth buffer.
constexpr float kRoadY = 0.03f;
constexpr float kMarkingY = 0.06f;
constexpr float kSidewalkY = 0.08f; // a kerb above the road (its face drawn along the block's edge)
constexpr float kLotY = kSidewalkY; // level with the sidewalk: no gap shows where they meet
constexpr float kBayY = kLotY + 0.02f;

// Tints of the ground's tiles (the pictures carry the colours).
const glm::vec4 kGrass{0.95f, 1.0f, 0.95f, 1.0f};
const glm::vec4 kAsphalt{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kSidewalk{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kKerb{0.66f, 0.65f, 0.63f, 1.0f};
const glm::vec4 kPlaza{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kDriftPad{0.85f, 0.85f, 0.90f, 1.0f};
const glm::vec4 kParking{0.95f, 0.95f, 0.97f, 1.0f};
const glm::vec4 kStunt{1.0f, 0.86f, 0.62f, 1.0f};
const glm::vec4 kPaint{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kRamp{0.90f, 0.52f, 0.12f, 1.0f};

std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A flat rectangle at height `y`, facing up, tinted `colour`, its texture coordinates the
// ground's own divided by `metres` (one repeat of a ground picture), so the pattern runs on
// seamlessly from piece to piece and block to block, however long the piece.
void Flat(render::Mesh& into, glm::vec2 min, glm::vec2 max, float y, float metres, const glm::vec4& colour) {
  if (max.x <= min.x || max.y <= min.y) return;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const auto v = [&](float x, float z) { return render::Vertex{{x, y, z}, up, glm::vec2(x, z) / metres, colour}; };
  into.AddQuad(v(min.x, min.y), v(max.x, min.y), v(max.x, max.y), v(min.x, max.y));
}

// A block's ground, one mesh per picture: asphalt (roads, crossings, the drift pad and the car
// park), paving (sidewalks, kerbs, the lots between buildings, the stunt park's sand), grass,
// and the road paint (plain colour, no picture).
struct Ground {
  render::Mesh asphalt{"CityAsphalt"}, paving{"CityPaving"}, grass{"CityGrass"}, paint{"CityPaint"};
  void Asphalt(glm::vec2 min, glm::vec2 max, const glm::vec4& c = kAsphalt) {
    Flat(asphalt, min, max, kRoadY, CityTextures::kAsphaltMetres, c);
  }
  void Paving(glm::vec2 min, glm::vec2 max, float y, const glm::vec4& c) {
    Flat(paving, min, max, y, CityTextures::kPavingMetres, c);
  }
  void Grass(glm::vec2 min, glm::vec2 max, float y) { Flat(grass, min, max, y, CityTextures::kGrassMetres, kGrass); }
};

// The ground of a block's lot: paving between buildings, asphalt for the drift pad and the
// car park, sand for the stunt park, grass for an empty lot.
void Lot(Ground& into, const CityLayout::Block* block, const CityLayout::Rect& r) {
  if (!block || (block->use == CityLayout::BlockUse::Open && block->purpose != "drift" && block->purpose != "parking" &&
                 block->purpose != "stunt")) {
    into.Grass(r.min, r.max, kLotY);
  } else if (block->use == CityLayout::BlockUse::Buildings) {
    into.Paving(r.min, r.max, kLotY, kPlaza);
  } else if (block->purpose == "stunt") {
    into.Paving(r.min, r.max, kLotY, kStunt);
  } else {
    Flat(into.asphalt, r.min, r.max, kLotY, CityTextures::kAsphaltMetres, block->purpose == "drift" ? kDriftPad : kParking);
  }
}

// A rectangle of paint: centre and size on the ground (x, z), on the road unless told. Each
// mark a shade of its own, as paint wears unevenly.
void Paint(render::Mesh& into, glm::vec2 centre, glm::vec2 size, float y = kMarkingY) {
  if (size.x <= 0 || size.y <= 0) return;
  const std::uint32_t h = Mix(static_cast<std::uint32_t>(centre.x * 10.0f) * 92821U ^ static_cast<std::uint32_t>(centre.y * 10.0f));
  const float wear = 0.86f + 0.1f * static_cast<float>(h % 100) / 100.0f;
  Flat(into, centre - size * 0.5f, centre + size * 0.5f, y, 1.0f, kPaint * glm::vec4(wear, wear, wear * 0.97f, 1.0f));
}

// The kerb's faces round a block, from the road up to the sidewalk, facing outwards.
void Kerb(render::Mesh& into, const CityLayout::Rect& r) {
  const auto face = [&](glm::vec2 a, glm::vec2 b, glm::vec3 n) {
    const auto v = [&](glm::vec2 p, float y) {
      return render::Vertex{{p.x, y, p.y}, n, glm::vec2(p.x + p.y, y) / CityTextures::kPavingMetres, kKerb};
    };
    into.AddQuad(v(a, kRoadY), v(b, kRoadY), v(b, kSidewalkY), v(a, kSidewalkY));
  };
  face(r.min, {r.max.x, r.min.y}, {0, 0, -1});
  face({r.min.x, r.max.y}, r.max, {0, 0, 1});
  face(r.min, {r.min.x, r.max.y}, {-1, 0, 0});
  face({r.max.x, r.min.y}, r.max, {1, 0, 0});
}

// The markings of one stretch of road between two crossings. `alongZ`: the road runs along z
// (a column road); `across` is its centre line, `from`..`to` the stretch (crossing edge to
// crossing edge).
void RoadMarkings(render::Mesh& into, const CityLayout& layout, bool alongZ, float across, float from, float to) {
  const auto put = [&](float acrossCentre, float alongCentre, float acrossSize, float alongSize) {
    if (alongZ) Paint(into, {acrossCentre, alongCentre}, {acrossSize, alongSize});
    else Paint(into, {alongCentre, acrossCentre}, {alongSize, acrossSize});
  };
  const float half = layout.roadWidth * 0.5f;
  const float length = to - from;
  const bool crossings = length > 16.0f;
  const float inset = crossings ? 4.5f : 0.5f;
  const float a = from + inset, b = to - inset;
  if (b <= a) return;
  const int lanes = std::max(1, layout.lanesPerDirection);
  const float lanesWidth = std::min(half, static_cast<float>(lanes) * layout.laneWidth);
  // Traffic keeps right: going the positive way along a column road the lanes lie at +x; along
  // a row road (going +x, right is -z) they lie at -z.
  const float positiveSide = alongZ ? 1.0f : -1.0f;

  // Centre line, dashed, and the dividers between lanes of one direction.
  constexpr float kDash = 3.0f, kGap = 4.0f;
  const auto dashed = [&](float at) {
    for (float s = a; s + kDash <= b; s += kDash + kGap) put(at, s + kDash * 0.5f, 0.15f, kDash);
  };
  dashed(across);
  for (int k = 1; k < lanes; ++k) {
    dashed(across + layout.laneWidth * static_cast<float>(k));
    dashed(across - layout.laneWidth * static_cast<float>(k));
  }
  // Solid edge lines.
  for (float side : {-1.0f, 1.0f}) put(across + side * (half - 0.35f), (a + b) * 0.5f, 0.12f, b - a);
  if (!crossings) return;
  // Stop lines where each direction meets the crossing, and a zebra before each crossing.
  put(across + positiveSide * lanesWidth * 0.5f, b + 0.2f, lanesWidth, 0.4f);
  put(across - positiveSide * lanesWidth * 0.5f, a - 0.2f, lanesWidth, 0.4f);
  for (float edge : {from + 0.5f, to - 3.5f})
    for (float x = -half + 0.8f; x + 0.5f <= half - 0.5f; x += 1.1f) put(across + x + 0.25f, edge + 1.5f, 0.5f, 2.8f);
}

// Bays painted along the long sides of a car park.
void ParkingBays(render::Mesh& into, const CityLayout::Rect& lot) {
  constexpr float kBay = 2.8f, kBayDepth = 5.0f;
  const glm::vec2 size = lot.Size();
  if (size.x < kBay * 3 || size.y < kBayDepth * 3) return;
  for (float x = lot.min.x + 1.0f; x <= lot.max.x - 1.0f; x += kBay)
    for (float z : {lot.min.y + 1.0f + kBayDepth * 0.5f, lot.max.y - 1.0f - kBayDepth * 0.5f})
      Paint(into, {x, z}, {0.12f, kBayDepth}, kBayY);
}

// --- Buildings: walls laid floor by floor from the facade atlas, roofs with parapets and
// what stands on them. A building is one to three stacked masses (a box; a box with a setback
// near the top; a podium of shops with a tower on it), never outside the layout's box, which
// is what the city collides with.

const glm::vec3 kTints[] = {{1.0f, 1.0f, 1.0f},   {1.0f, 0.93f, 0.85f}, {0.90f, 0.95f, 1.0f}, {0.95f, 1.0f, 0.92f},
                            {1.0f, 0.88f, 0.86f}, {0.86f, 0.87f, 0.90f}, {1.0f, 0.97f, 0.80f}, {0.82f, 0.92f, 0.92f}};

float Unit(std::uint32_t h) { return static_cast<float>(h & 0xffffU) / 65536.0f; }

// A box of plain concrete (or gravel) from the roof row: four sides and its top.
void RoofBox(render::Mesh& m, glm::vec2 centre, glm::vec2 half, float y0, float y1, glm::vec2 u, const glm::vec4& colour) {
  const glm::vec2 v = CityTextures::RoofRow();
  const glm::vec3 lo(centre.x - half.x, y0, centre.y - half.y), hi(centre.x + half.x, y1, centre.y + half.y);
  const auto q = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    m.AddQuad({a, n, {u.x, v.x}, colour}, {b, n, {u.y, v.x}, colour}, {c, n, {u.y, v.y}, colour}, {d, n, {u.x, v.y}, colour * 1.05f});
  };
  q({lo.x, y0, lo.z}, {hi.x, y0, lo.z}, {hi.x, y1, lo.z}, {lo.x, y1, lo.z}, {0, 0, -1});
  q({hi.x, y0, hi.z}, {lo.x, y0, hi.z}, {lo.x, y1, hi.z}, {hi.x, y1, hi.z}, {0, 0, 1});
  q({lo.x, y0, hi.z}, {lo.x, y0, lo.z}, {lo.x, y1, lo.z}, {lo.x, y1, hi.z}, {-1, 0, 0});
  q({hi.x, y0, lo.z}, {hi.x, y0, hi.z}, {hi.x, y1, hi.z}, {hi.x, y1, lo.z}, {1, 0, 0});
  q({lo.x, y1, lo.z}, {hi.x, y1, lo.z}, {hi.x, y1, hi.z}, {lo.x, y1, hi.z}, {0, 1, 0});
}

// A water tank on the roof: an eight-sided barrel with a cone lid on a low base.
void WaterTank(render::Mesh& m, glm::vec2 at, float y, float radius, float height) {
  const glm::vec4 wood{0.56f, 0.40f, 0.27f, 1.0f}, lid{0.32f, 0.30f, 0.30f, 1.0f};
  const glm::vec2 u = CityTextures::RoofPlainU(), v = CityTextures::RoofRow();
  RoofBox(m, at, glm::vec2(radius * 0.8f), y, y + 0.8f, u, {0.45f, 0.45f, 0.46f, 1.0f});
  const float b = y + 0.8f, t = b + height;
  constexpr int kSides = 8;
  for (int i = 0; i < kSides; ++i) {
    const float a0 = glm::two_pi<float>() * static_cast<float>(i) / kSides;
    const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / kSides;
    const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
    const glm::vec3 p0 = glm::vec3(at.x, 0, at.y) + d0 * radius, p1 = glm::vec3(at.x, 0, at.y) + d1 * radius;
    const glm::vec3 n = glm::normalize(d0 + d1);
    const float shade = (i % 2) ? 0.92f : 1.0f;
    m.AddQuad({{p0.x, b, p0.z}, n, {u.x, v.x}, wood * shade}, {{p1.x, b, p1.z}, n, {u.y, v.x}, wood * shade},
              {{p1.x, t, p1.z}, n, {u.y, v.y}, wood * shade}, {{p0.x, t, p0.z}, n, {u.x, v.y}, wood * shade});
    const glm::vec3 apex(at.x, t + radius * 0.5f, at.y);
    const glm::vec3 ln = glm::normalize(n + glm::vec3(0, 1.2f, 0));
    m.AddTriangle({{p0.x, t, p0.z}, ln, {u.x, v.x}, lid}, {{p1.x, t, p1.z}, ln, {u.y, v.x}, lid}, {apex, ln, {u.x, v.y}, lid});
  }
}

struct Mass {
  glm::vec2 centre, half; // footprint
  int floor0, floor1;     // floors [floor0, floor1)
};

// The walls of one mass, a quad per floor and side: whole window bays across each side, the
// bays of each floor shifted so lit windows do not line up, shops on the ground floor and the
// foot of the wall darkened where it meets the ground.
void Walls(render::Mesh& m, const Mass& mass, float floorHeight, int style, const glm::vec4& tint, std::uint32_t h) {
  const glm::vec2 lo = mass.centre - mass.half, hi = mass.centre + mass.half;
  const struct {
    glm::vec2 a, b;
    glm::vec3 n;
  } sides[] = {{{lo.x, lo.y}, {hi.x, lo.y}, {0, 0, -1}},
               {{hi.x, hi.y}, {lo.x, hi.y}, {0, 0, 1}},
               {{lo.x, hi.y}, {lo.x, lo.y}, {-1, 0, 0}},
               {{hi.x, lo.y}, {hi.x, hi.y}, {1, 0, 0}}};
  const float bay = CityTextures::BayWidth(style);
  for (int s = 0; s < 4; ++s) {
    const auto& side = sides[s];
    const float length = glm::length(side.b - side.a);
    const float bays = std::max(1.0f, std::round(length / bay));
    for (int f = mass.floor0; f < mass.floor1; ++f) {
      const bool shops = f == 0;
      const glm::vec2 v = CityTextures::FacadeRow(style, shops);
      const float u0 = static_cast<float>(Mix(h + static_cast<std::uint32_t>(s * 977 + f * 131)) % CityTextures::kBays) /
                       static_cast<float>(CityTextures::kBays);
      const float u1 = u0 + bays / static_cast<float>(CityTextures::kBays);
      const float y0 = static_cast<float>(f) * floorHeight, y1 = y0 + floorHeight;
      const glm::vec4 foot = f == 0 ? tint * glm::vec4(0.62f, 0.62f, 0.62f, 1.0f) : tint;
      const glm::vec4 top = f == 0 ? tint * glm::vec4(0.95f, 0.95f, 0.95f, 1.0f) : tint;
      m.AddQuad({{side.a.x, y0, side.a.y}, side.n, {u0, v.x}, foot}, {{side.b.x, y0, side.b.y}, side.n, {u1, v.x}, foot},
                {{side.b.x, y1, side.b.y}, side.n, {u1, v.y}, top}, {{side.a.x, y1, side.a.y}, side.n, {u0, v.y}, top});
    }
  }
}

// The roof of a mass at `y`: gravel inside a parapet in the wall's colour.
void Roof(render::Mesh& m, const Mass& mass, float y, int style, const glm::vec4& tint) {
  const glm::vec2 v = CityTextures::RoofRow(), gravel = CityTextures::RoofGravelU(), plain = CityTextures::RoofPlainU();
  constexpr float kRim = 0.3f, kRise = 0.6f;
  const glm::vec2 lo = mass.centre - mass.half, hi = mass.centre + mass.half;
  const glm::vec3 up(0, 1, 0);
  const glm::vec4 grey{0.9f, 0.9f, 0.9f, 1.0f};
  m.AddQuad({{lo.x, y, lo.y}, up, {gravel.x, v.x}, grey}, {{hi.x, y, lo.y}, up, {gravel.y, v.x}, grey},
            {{hi.x, y, hi.y}, up, {gravel.y, v.y}, grey}, {{lo.x, y, hi.y}, up, {gravel.x, v.y}, grey});
  const glm::vec4 wall = glm::vec4(CityTextures::WallColour(style), 1.0f) * tint * 1.15f;
  const glm::vec4 wallShade = wall * glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
  // Outside faces of the parapet, its top, and the inside faces.
  const glm::vec2 ilo = lo + glm::vec2(kRim), ihi = hi - glm::vec2(kRim);
  const float t = y + kRise;
  const auto wallQuad = [&](glm::vec2 a, glm::vec2 b, float y0, float y1, glm::vec3 n, const glm::vec4& c) {
    m.AddQuad({{a.x, y0, a.y}, n, {plain.x, v.x}, c}, {{b.x, y0, b.y}, n, {plain.y, v.x}, c},
              {{b.x, y1, b.y}, n, {plain.y, v.y}, c}, {{a.x, y1, a.y}, n, {plain.x, v.y}, c});
  };
  wallQuad({lo.x, lo.y}, {hi.x, lo.y}, y, t, {0, 0, -1}, wall);
  wallQuad({hi.x, hi.y}, {lo.x, hi.y}, y, t, {0, 0, 1}, wall);
  wallQuad({lo.x, hi.y}, {lo.x, lo.y}, y, t, {-1, 0, 0}, wall);
  wallQuad({hi.x, lo.y}, {hi.x, hi.y}, y, t, {1, 0, 0}, wall);
  wallQuad({ilo.x, ilo.y}, {ihi.x, ilo.y}, y, t, {0, 0, 1}, wallShade);
  wallQuad({ihi.x, ihi.y}, {ilo.x, ihi.y}, y, t, {0, 0, -1}, wallShade);
  wallQuad({ilo.x, ihi.y}, {ilo.x, ilo.y}, y, t, {1, 0, 0}, wallShade);
  wallQuad({ihi.x, ilo.y}, {ihi.x, ihi.y}, y, t, {-1, 0, 0}, wallShade);
  const auto cap = [&](glm::vec2 a, glm::vec2 b) {
    m.AddQuad({{a.x, t, a.y}, up, {plain.x, v.x}, wall}, {{b.x, t, a.y}, up, {plain.y, v.x}, wall},
              {{b.x, t, b.y}, up, {plain.y, v.y}, wall}, {{a.x, t, b.y}, up, {plain.x, v.y}, wall});
  };
  cap(lo, {hi.x, ilo.y});
  cap({lo.x, ihi.y}, hi);
  cap({lo.x, ilo.y}, {ilo.x, ihi.y});
  cap({ihi.x, ilo.y}, {hi.x, ihi.y});
}

// What stands on the top roof: plant boxes, a stair house, now and then a water tank.
void RoofDetails(render::Mesh& m, const Mass& mass, float y, std::uint32_t h) {
  const glm::vec2 room = mass.half - glm::vec2(1.2f);
  if (room.x < 1.5f || room.y < 1.5f) return;
  const glm::vec2 plain = CityTextures::RoofPlainU();
  const int boxes = 1 + static_cast<int>(Mix(h) % 3);
  for (int i = 0; i < boxes; ++i) {
    const std::uint32_t k = Mix(h + static_cast<std::uint32_t>(i) * 7919U);
    const glm::vec2 half(std::min(room.x * 0.5f, 0.8f + Unit(k) * 1.8f), std::min(room.y * 0.5f, 0.8f + Unit(k >> 16) * 1.6f));
    const glm::vec2 span = room - half;
    const glm::vec2 at = mass.centre + glm::vec2((Unit(k >> 5) * 2 - 1) * span.x, (Unit(k >> 11) * 2 - 1) * span.y);
    const float g = 0.62f + Unit(k >> 3) * 0.25f;
    RoofBox(m, at, half, y, y + 1.0f + Unit(k >> 7) * 1.8f, plain, {g, g, g * 1.02f, 1.0f});
  }
  if (Mix(h * 31U) % 3 == 0 && room.x > 3.0f && room.y > 3.0f) {
    const glm::vec2 at = mass.centre + glm::vec2(room.x - 1.8f, -(room.y - 1.8f));
    WaterTank(m, at, y, 1.3f, 2.2f);
  }
}

// The plain boxes a building's shadow is cast by: each mass's walls and top, the top one up to
// its parapet (what stands on the roof casts onto the roof alone, unseen from the street).
void AddCaster(render::Mesh& m, const std::vector<Mass>& masses, float floorHeight) {
  constexpr float kParapet = 0.6f; // as Roof's rise
  const glm::vec4 grey(0.5f, 0.5f, 0.5f, 1.0f);
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const Mass& mass = masses[i];
    const float y0 = static_cast<float>(mass.floor0) * floorHeight;
    const float y1 = static_cast<float>(mass.floor1) * floorHeight + (i + 1 == masses.size() ? kParapet : 0.0f);
    const glm::vec3 lo(mass.centre.x - mass.half.x, y0, mass.centre.y - mass.half.y);
    const glm::vec3 hi(mass.centre.x + mass.half.x, y1, mass.centre.y + mass.half.y);
    const auto q = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
      m.AddQuad({a, n, {0, 0}, grey}, {b, n, {1, 0}, grey}, {c, n, {1, 1}, grey}, {d, n, {0, 1}, grey});
    };
    q({lo.x, y0, lo.z}, {hi.x, y0, lo.z}, {hi.x, y1, lo.z}, {lo.x, y1, lo.z}, {0, 0, -1});
    q({hi.x, y0, hi.z}, {lo.x, y0, hi.z}, {lo.x, y1, hi.z}, {hi.x, y1, hi.z}, {0, 0, 1});
    q({lo.x, y0, hi.z}, {lo.x, y0, lo.z}, {lo.x, y1, lo.z}, {lo.x, y1, hi.z}, {-1, 0, 0});
    q({hi.x, y0, lo.z}, {hi.x, y0, hi.z}, {hi.x, y1, hi.z}, {hi.x, y1, lo.z}, {1, 0, 0});
    q({lo.x, y1, lo.z}, {hi.x, y1, lo.z}, {hi.x, y1, hi.z}, {lo.x, y1, hi.z}, {0, 1, 0});
  }
}

// One building of the layout into its block's mesh, and its shadow's boxes into `casters`.
void AddBuilding(render::Mesh& m, render::Mesh& casters, const CityLayout::Building& g, std::uint32_t h) {
  // Tall ones are more often glass, dark or concrete offices.
  const int style = g.height > 34.0f ? static_cast<int>(std::array{2, 5, 3, 2, 0, 1}[Mix(h) % 6])
                                     : static_cast<int>(Mix(h) % CityTextures::kStyles);
  const glm::vec3 tintRgb = kTints[Mix(h + 1) % (sizeof(kTints) / sizeof(kTints[0]))] * (0.9f + 0.1f * Unit(Mix(h + 2)));
  const glm::vec4 tint(tintRgb, 1.0f);
  const int floors = std::max(1, static_cast<int>(std::round(g.height / CityTextures::FloorHeight(style))));
  const float floorHeight = g.height / static_cast<float>(floors);
  const glm::vec2 centre(g.x, g.z), half(g.width * 0.5f, g.depth * 0.5f);
  const float narrow = std::min(g.width, g.depth);
  const float pick = Unit(Mix(h + 3));
  std::vector<Mass> masses;
  if (floors >= 8 && narrow >= 16.0f && pick < 0.5f) {
    // Shops on a podium, the tower set back from its edges.
    const int podium = 2 + static_cast<int>(Mix(h + 4) % 2);
    const float inset = std::clamp(narrow * 0.18f, 2.0f, 6.0f);
    masses.push_back({centre, half, 0, podium});
    masses.push_back({centre, half - glm::vec2(inset), podium, floors});
  } else if (floors >= 6 && narrow >= 10.0f && pick < 0.85f) {
    // The top floors stepped back.
    const int step = std::max(2, static_cast<int>(std::round(static_cast<float>(floors) * 0.72f)));
    const float inset = std::clamp(narrow * 0.1f, 1.0f, 2.5f);
    masses.push_back({centre, half, 0, step});
    masses.push_back({centre, half - glm::vec2(inset), step, floors});
  } else {
    masses.push_back({centre, half, 0, floors});
  }
  for (std::size_t i = 0; i < masses.size(); ++i) {
    const Mass& mass = masses[i];
    Walls(m, mass, floorHeight, style, tint, h + static_cast<std::uint32_t>(i) * 17U);
    const float top = static_cast<float>(mass.floor1) * floorHeight;
    Roof(m, mass, top, style, tint);
    if (i + 1 == masses.size()) RoofDetails(m, mass, top, h);
  }
  AddCaster(casters, masses, floorHeight);
}

// --- Street furniture -------------------------------------------------------------------

// Places that must stay clear of props: every object with a collider that is not the city's
// own (mission and taxi zones, pick-ups, crates, the plaza's fountain), shown or not yet.
std::vector<glm::vec2> KeepClear(const engine::Engine& e, const engine::Object& city) {
  std::vector<glm::vec2> points;
  for (engine::Object* o : e.AllObjects(true)) { // hidden ones too: mission props show later
    if (!o->GetComponent<physics::Collider>()) continue;
    bool own = false;
    for (const engine::Transform* t = &o->GetTransform(); t && !own; t = t->Parent()) own = t == &city.GetTransform();
    if (own) continue;
    const glm::vec3 p = o->GetTransform().Position();
    points.emplace_back(p.x, p.z);
  }
  return points;
}

bool Free(const std::vector<glm::vec2>& keep, glm::vec2 p, float radius) {
  for (const glm::vec2& k : keep)
    if (glm::dot(k - p, k - p) < radius * radius) return false;
  return true;
}

float HeadingOf(glm::vec2 d) { return glm::degrees(std::atan2(d.x, d.y)); }

// The quality level as the furniture sees it, from what the level set: 3 with full-size
// textures; 2 with half-size ones and shadows; 1 with half-size ones and no shadows; 0 with
// quarter-size ones.
int PropLevel() {
  const int limit = render::QualitySettings::MasterTextureLimit();
  if (limit <= 0) return 3;
  if (limit == 1) return render::QualitySettings::ShadowsOn() ? 2 : 1;
  return 0;
}

const glm::vec4 kCarPaints[] = {{0.75f, 0.08f, 0.07f, 1}, {0.92f, 0.92f, 0.90f, 1}, {0.62f, 0.64f, 0.67f, 1},
                                {0.08f, 0.08f, 0.09f, 1}, {0.10f, 0.22f, 0.55f, 1}, {0.90f, 0.72f, 0.10f, 1},
                                {0.12f, 0.38f, 0.22f, 1}, {0.85f, 0.40f, 0.08f, 1}, {0.35f, 0.55f, 0.75f, 1}};

} // namespace

void CityView::Describe(engine::TypeBuilder<CityView>& t) {
  t.Field("shadows", &CityView::shadows_).Field("props", &CityView::props_);
}

void CityView::OnCreated() {
  // The scene's other objects start after this one: the meshes are made meanwhile, on a thread
  // of their own, from a copy of the layout, and taken by the first Rebuild.
  const City* city = FindCity();
  if (built_ || !city || !city->Ready() || city->Layout().columns.empty() || city->Layout().rows.empty()) return;
  aheadFor_ = city->BuildCount();
  ahead_ = std::async(std::launch::async, [layout = city->Layout(), shadows = shadows_] { return MakeMeshes(layout, shadows); });
}

void CityView::OnStarted() {
  if (!built_) Rebuild();
}

void CityView::OnFrame() {
  const City* city = FindCity();
  if (city && city->Ready() && (!built_ || city->BuildCount() != builtFor_)) Rebuild();
  ShowNearProps(false);
}

float CityView::PropDistance() {
  // Lower quality levels draw the furniture of fewer blocks.
  switch (PropLevel()) {
  case 3:
    return 120.0f;
  case 2:
    return 50.0f;
  case 1:
    return 30.0f;
  default:
    return 20.0f;
  }
}

bool CityView::PropMinorsShown() { return PropLevel() >= 2; }

bool CityView::PropShadowsCast() { return PropLevel() >= 3; }

void CityView::ShowNearProps(bool now) {
  if (groups_.empty()) return;
  // A few times a second is enough: blocks are large and the reach generous.
  if (!now && ++propFrames_ % 8 != 0) return;
  const render::Camera* camera = render::Camera::Main();
  if (!camera) return;
  const glm::vec3 eye = camera->GetTransform().Position();
  const float reach = PropDistance();
  const bool minors = PropMinorsShown();
  for (PropGroup& g : groups_) {
    engine::Object* o = g.object.Get();
    if (!o) continue;
    const float d = glm::length(glm::vec2(eye.x, eye.z) - g.centre) - g.radius;
    const bool show = d < reach;
    if (o->ActiveSelf() != show) o->SetActive(show);
    // Parked cars near the camera as the game's lofted bodies, further off as boxes.
    const bool nearCars = d < StreetProps::kParkedCarNear;
    if (g.nearCars != nearCars) {
      g.nearCars = nearCars;
      for (const auto& [car, carPaint] : g.parked)
        if (render::MeshRenderer* r = car.Get()) {
          r->SetMesh(StreetProps::Get(nearCars ? StreetProps::Kind::ParkedCar : StreetProps::Kind::ParkedCarFar, carPaint));
          if (auto* blob = r->GetObject().GetComponent<render::BlobShadow>()) blob->SetEnabled(nearCars);
        }
    }
    // Lamps and traffic lights simpler further off.
    const bool nearFurniture = d < StreetProps::kFurnitureNear;
    if (g.nearFurniture != nearFurniture) {
      g.nearFurniture = nearFurniture;
      for (const auto& [r, kind] : g.furniture)
        if (render::MeshRenderer* shown = r.Get()) shown->SetMesh(StreetProps::Get(nearFurniture ? kind : StreetProps::Far(kind)));
    }
    if (engine::Object* m = g.minor.Get(); m && m->ActiveSelf() != minors) m->SetActive(minors);
  }
  // Trees and parked cars cast shadows only where the quality level asks for them.
  const bool cast = shadows_ && PropShadowsCast();
  if (cast != propShadows_) {
    propShadows_ = cast;
    for (const auto& c : propCasters_)
      if (engine::Object* o = c.Get())
        if (auto* r = o->GetComponent<render::MeshRenderer>()) r->castShadows = cast;
  }
}

void CityView::OnDestroyed() { Clear(); }

City* CityView::FindCity() const {
  if (City* own = GetObject().GetComponent<City>()) return own;
  return City::Find(GetEngine());
}

void CityView::Clear() {
  for (auto& part : parts_)
    if (engine::Object* o = part.Get()) GetEngine().Destroy(o);
  parts_.clear();
  for (auto& g : groups_)
    if (engine::Object* o = g.object.Get()) GetEngine().Destroy(o);
  groups_.clear();
  propCasters_.clear();
  buildings_ = roads_ = props_count_ = 0;
}

CityView::Meshes CityView::MakeMeshes(const CityLayout& layout, bool shadows) {
  Meshes out;
  // One mesh per non-empty piece, drawn with its picture (plain colour for the paint).
  const auto ground = [&](render::Mesh& mesh, const char* texture) {
    if (mesh.Indices().empty()) return;
    auto m = std::make_shared<render::Mesh>(std::move(mesh));
    m->Changed();
    out.ground.emplace_back(std::move(m), texture);
  };

  // The grass round the city: a frame outside the outer roads (inside, roads and blocks cover
  // every metre, so nothing is drawn twice).
  const CityLayout::Rect bounds = layout.Bounds();
  {
    Ground frame;
    const glm::vec2 lo = bounds.min, hi = bounds.max, m(kGroundMargin);
    frame.Grass(lo - m, {hi.x + m.x, lo.y}, 0.0f);
    frame.Grass({lo.x - m.x, hi.y}, hi + m, 0.0f);
    frame.Grass({lo.x - m.x, lo.y}, {lo.x, hi.y}, 0.0f);
    frame.Grass({hi.x, lo.y}, {hi.x + m.x, hi.y}, 0.0f);
    ground(frame.grass, CityTextures::kGrass);
  }

  // The streets, per block: its sidewalk ring and lot, the stretches of road on its low-x and
  // low-z sides (the last column and row take the far sides too), the crossings at its corners
  // and all their markings. Each piece of ground lies once, side by side with its neighbours,
  // and a block the camera cannot see is culled whole.
  const float half = layout.roadWidth * 0.5f;
  const int bx = layout.BlocksX(), bz = layout.BlocksZ();
  const auto columnStretch = [&](Ground& g, int c, int r) { // column road c between rows r, r + 1
    const float x = layout.columns[c], z0 = layout.rows[r] + half, z1 = layout.rows[r + 1] - half;
    g.Asphalt({x - half, z0}, {x + half, z1});
    RoadMarkings(g.paint, layout, true, x, z0, z1);
  };
  const auto rowStretch = [&](Ground& g, int c, int r) { // row road r between columns c, c + 1
    const float z = layout.rows[r], x0 = layout.columns[c] + half, x1 = layout.columns[c + 1] - half;
    g.Asphalt({x0, z - half}, {x1, z + half});
    RoadMarkings(g.paint, layout, false, z, x0, x1);
  };
  const auto crossing = [&](Ground& g, int c, int r) {
    const glm::vec2 at(layout.columns[c], layout.rows[r]);
    g.Asphalt(at - glm::vec2(half), at + glm::vec2(half));
  };
  // Blocks go in squares of kGroup x kGroup, a set of meshes each: fewer draw calls, and a
  // square the camera cannot see is still culled whole.
  const int gx = (bx + kGroup - 1) / kGroup, gz = (bz + kGroup - 1) / kGroup;
  std::vector<Ground> squares(static_cast<std::size_t>(gx * gz));
  const auto square = [&](int c, int r) { return static_cast<std::size_t>((c / kGroup) * gz + r / kGroup); };
  for (int c = 0; c < bx; ++c)
    for (int r = 0; r < bz; ++r) {
      Ground& g = squares[square(c, r)];
      const CityLayout::Rect outer = layout.BlockBounds(c, r), inner = layout.BlockInterior(c, r);
      // Sidewalk ring: strips along z at both x ends, the rest along x between them.
      g.Paving(outer.min, {outer.max.x, inner.min.y}, kSidewalkY, kSidewalk);
      g.Paving({outer.min.x, inner.max.y}, outer.max, kSidewalkY, kSidewalk);
      g.Paving({outer.min.x, inner.min.y}, {inner.min.x, inner.max.y}, kSidewalkY, kSidewalk);
      g.Paving({inner.max.x, inner.min.y}, {outer.max.x, inner.max.y}, kSidewalkY, kSidewalk);
      const CityLayout::Block* block = layout.BlockAt(c, r);
      Lot(g, block, inner);
      Kerb(g.paving, outer);
      if (block && block->use == CityLayout::BlockUse::Open && block->purpose == "parking") ParkingBays(g.paint, inner);
      columnStretch(g, c, r);
      rowStretch(g, c, r);
      crossing(g, c, r);
      const bool lastColumn = c + 1 == bx, lastRow = r + 1 == bz;
      if (lastColumn) {
        columnStretch(g, c + 1, r);
        crossing(g, c + 1, r);
      }
      if (lastRow) {
        rowStretch(g, c, r + 1);
        crossing(g, c, r + 1);
      }
      if (lastColumn && lastRow) crossing(g, c + 1, r + 1);
    }
  for (Ground& g : squares) {
    ground(g.asphalt, CityTextures::kAsphalt);
    ground(g.paving, CityTextures::kPaving);
    ground(g.grass, CityTextures::kGrass);
    ground(g.paint, nullptr);
  }

  // Buildings: one mesh per square of blocks, textured from the facade atlas; their shadows
  // cast by a mesh of plain boxes per square (a tenth of the triangles to draw again whenever
  // the shadow map moves).
  std::uint32_t n = static_cast<std::uint32_t>(layout.seed);
  std::vector<std::shared_ptr<render::Mesh>> houses(squares.size()), casters(squares.size());
  for (const CityLayout::Block& b : layout.blocks) {
    if (b.buildings.empty() || b.column < 0 || b.row < 0 || b.column >= bx || b.row >= bz) continue;
    auto& m = houses[square(b.column, b.row)];
    auto& c = casters[square(b.column, b.row)];
    if (!m) m = std::make_shared<render::Mesh>("CityBuildings");
    if (!c) c = std::make_shared<render::Mesh>("CityBuildingShadows");
    for (const CityLayout::Building& g : b.buildings) {
      AddBuilding(*m, *c, g, Mix(++n * 2654435761U));
      ++out.buildings;
    }
  }
  for (std::size_t i = 0; i < houses.size(); ++i) {
    if (!houses[i]) continue;
    houses[i]->Changed();
    out.houses.push_back(houses[i]);
    if (shadows) casters[i]->Changed();
    out.casters.push_back(casters[i]);
  }
  return out;

}

void CityView::Rebuild() {
  Clear();
  City* city = FindCity();
  if (!city || !city->Ready()) return;
  built_ = true;
  builtFor_ = city->BuildCount();
  const CityLayout& layout = city->Layout();
  if (layout.columns.empty() || layout.rows.empty()) return;

  engine::Engine& e = GetEngine();
  engine::Object& self = GetObject();
  // The pictures are painted only when something will draw them.
  const bool drawn = e.GetSystem<render::Renderer>() != nullptr;
  if (drawn) CityTextures::Ensure();
  const auto part = [&](const std::string& name, const std::string& mesh, const glm::vec4& colour, const glm::vec3& at,
                        const glm::vec3& scale, bool shadows, float headingDegrees = 0) {
    engine::Object* o = e.CreateObject(name, self.GetScene());
    o->GetTransform().SetParent(&self.GetTransform(), false);
    o->GetTransform().SetPositionAndRotation(at, glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0)));
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<render::MeshRenderer>();
    r->mesh = mesh;
    r->color = colour;
    r->castShadows = shadows;
    parts_.emplace_back(o);
    return r;
  };

  // The ground, the buildings and their shadows' boxes: made ahead on a thread as the scene
  // started (OnCreated) when they were made from this build of the city, else now.
  Meshes meshes = ahead_.valid() && aheadFor_ == builtFor_ ? ahead_.get() : MakeMeshes(layout, shadows_);
  if (ahead_.valid()) ahead_.get(); // made from an older build: not used
  buildings_ = meshes.buildings;
  for (const auto& [mesh, texture] : meshes.ground) {
    auto* r = part("Street View", "Plane", glm::vec4(1.0f), glm::vec3(0.0f), glm::vec3(1.0f), false);
    r->SetMesh(mesh);
    r->drawLast = true; // most of it lies behind buildings, cars and props
    if (drawn && texture) r->texture = texture;
  }
  for (std::size_t i = 0; i < meshes.houses.size(); ++i) {
    auto* r = part("Building View", "Plane", glm::vec4(1.0f), glm::vec3(0.0f), glm::vec3(1.0f), false);
    r->SetMesh(meshes.houses[i]);
    if (drawn) r->texture = CityTextures::kFacades;
    if (!shadows_) continue;
    auto* shadow = part("Building Shadow", "Plane", glm::vec4(1.0f), glm::vec3(0.0f), glm::vec3(1.0f), true);
    shadow->SetMesh(meshes.casters[i]);
    shadow->shadowsOnly = true;
  }
  roads_ = layout.columns.size() + layout.rows.size();
  const float half = layout.roadWidth * 0.5f;
  const int bx = layout.BlocksX(), bz = layout.BlocksZ();

  // Street furniture along every block's sidewalk: lamps, trees, benches and bins; a traffic
  // light at each corner facing the traffic that comes to the crossing there; cars parked at
  // the kerb; trees in the yards between buildings. Drawn only (no collider, so made only when
  // something draws), instanced (each kind one mesh), kept clear of the scene's zones and
  // props, and grouped by block so far blocks leave theirs out (OnFrame).
  if (props_ && drawn) {
    const std::vector<glm::vec2> keep = KeepClear(e, self);
    auto paint = std::make_shared<render::Material>("ParkedCarPaint");
    paint->SetFloat(render::Material::kReflect, 0.25f);
    engine::Object* group = nullptr;
    engine::Object* minor = nullptr; // the block's benches and bins
    propShadows_ = shadows_ && PropShadowsCast();
    const auto prop = [&](const char* name, StreetProps::Kind kind, glm::vec2 at, float heading, const glm::vec4& tint,
                          float scale = 1.0f, float y = kSidewalkY, int variant = 0) {
      engine::Object* o = e.CreateObject(name, self.GetScene());
      const bool small = kind == StreetProps::Kind::Bench || kind == StreetProps::Kind::Bin;
      o->GetTransform().SetParent(&(small ? minor : group)->GetTransform(), false);
      o->GetTransform().SetPositionAndRotation({at.x, y, at.y},
                                               glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
      o->GetTransform().SetLocalScale(glm::vec3(scale));
      auto* r = o->AddComponent<render::MeshRenderer>();
      r->color = tint;
      // Thin things cast next to no shadow: only trees and cars pay for one, and only at the
      // quality level that asks for them (ShowNearProps follows a change of level).
      const bool caster = shadows_ && (kind == StreetProps::Kind::Tree || kind == StreetProps::Kind::ParkedCarFar);
      r->castShadows = caster && propShadows_;
      if (caster) propCasters_.emplace_back(o);
      r->SetMesh(StreetProps::Get(kind, variant));
      if (StreetProps::Far(kind) != kind && kind != StreetProps::Kind::ParkedCar) groups_.back().furniture.emplace_back(r, kind);
      ++props_count_;
      return r;
    };

    std::uint32_t k = static_cast<std::uint32_t>(layout.seed) * 7919U;
    const float kerbToCar = half - 1.75f - layout.laneWidth * 0.5f - 0.15f; // from the kerb into the road
    for (int c = 0; c < bx; ++c)
      for (int r = 0; r < bz; ++r) {
        const CityLayout::Rect outer = layout.BlockBounds(c, r);
        group = e.CreateObject("Block Props", self.GetScene());
        group->GetTransform().SetParent(&self.GetTransform(), false);
        minor = e.CreateObject("Block Props Small", self.GetScene());
        minor->GetTransform().SetParent(&group->GetTransform(), false);
        groups_.push_back({engine::Ref<engine::Object>(group), engine::Ref<engine::Object>(minor), outer.Center(),
                           glm::length(outer.Size()) * 0.5f, {}, false, {}, true});
        const CityLayout::Block* block = layout.BlockAt(c, r);
        const bool built = block && block->use == CityLayout::BlockUse::Buildings;
        // The four sides: a corner, the way along, the way out to the road, the way traffic
        // goes in the lane beside this kerb.
        const struct {
          glm::vec2 from, along, out, traffic;
          float length;
        } sides[] = {{outer.min, {1, 0}, {0, -1}, {-1, 0}, outer.Size().x},
                     {{outer.min.x, outer.max.y}, {1, 0}, {0, 1}, {1, 0}, outer.Size().x},
                     {outer.min, {0, 1}, {-1, 0}, {0, 1}, outer.Size().y},
                     {{outer.max.x, outer.min.y}, {0, 1}, {1, 0}, {0, -1}, outer.Size().y}};
        for (const auto& side : sides) {
          const auto on = [&](float t, float fromKerb) { return side.from + side.along * t - side.out * fromKerb; };
          // Lamps every ~24 m with a tree between each two; a bin beside some lamps.
          const int lamps = std::max(1, static_cast<int>(std::round((side.length - 16.0f) / 24.0f)));
          const float step = (side.length - 16.0f) / static_cast<float>(lamps);
          for (int i = 0; i <= lamps; ++i) {
            const float t = 8.0f + step * static_cast<float>(i);
            const glm::vec2 lamp = on(t, 0.5f);
            if (Free(keep, lamp, 3.0f)) prop("Street Lamp", StreetProps::Kind::Lamp, lamp, HeadingOf(side.out), glm::vec4(1.0f));
            const std::uint32_t h = Mix(++k);
            if (h % 3 == 0 && Free(keep, on(t + 1.3f, 0.7f), 3.0f))
              prop("Bin", StreetProps::Kind::Bin, on(t + 1.3f, 0.7f), 0.0f, glm::vec4(1.0f));
            if (i == lamps) break;
            const glm::vec2 tree = on(t + step * 0.5f, 1.2f);
            if (Free(keep, tree, 4.0f)) {
              const float g = 0.85f + 0.3f * Unit(h >> 4);
              prop("Tree", StreetProps::Kind::Tree, tree, static_cast<float>(h % 360),
                   {g * (0.9f + 0.2f * Unit(h >> 9)), g, g * 0.9f, 1.0f}, 0.8f + 0.4f * Unit(h >> 13));
            }
            if (built && h % 5 == 1) {
              const glm::vec2 bench = on(t + step * 0.25f, 2.4f);
              if (Free(keep, bench, 4.0f)) prop("Bench", StreetProps::Kind::Bench, bench, HeadingOf(side.out), glm::vec4(1.0f));
            }
          }
          // Parked cars along the kerb, away from the crossings and the zebras.
          for (float t = 16.0f; t + 16.0f < side.length; t += 6.5f + 3.0f * Unit(Mix(k) >> 3)) {
            const std::uint32_t h = Mix(++k);
            if (h % 100 < 55) continue;
            const glm::vec2 at = on(t, -kerbToCar);
            if (!Free(keep, at, 10.0f)) continue;
            const int carPaint = static_cast<int>((h >> 8) % StreetProps::kPaints);
            auto* car = prop("Parked Car", StreetProps::Kind::ParkedCarFar, at, HeadingOf(side.traffic), glm::vec4(1.0f), 1.0f,
                             0.0f, carPaint);
            car->SetSharedMaterial(paint);
            // The dark ground under it (its shadow where the shadow map is off), while near.
            auto* blob = car->GetObject().AddComponent<render::BlobShadow>();
            blob->size = {1.85f, 4.5f};
            blob->center = {0.0f, 0.09f, 0.0f};
            blob->SetEnabled(false);
            groups_.back().parked.emplace_back(car, carPaint);
          }
        }
        // A traffic light at each corner, green for the column roads and red for the rows.
        const struct {
          glm::vec2 at, faces;
        } corners[] = {{outer.min, {1, 0}}, {outer.max, {-1, 0}}, {{outer.max.x, outer.min.y}, {0, 1}}, {{outer.min.x, outer.max.y}, {0, -1}}};
        for (const auto& corner : corners) {
          const glm::vec2 at = corner.at + glm::sign(outer.Center() - corner.at) * 0.6f;
          if (!Free(keep, at, 2.5f)) continue;
          prop("Traffic Light", corner.faces.x == 0.0f ? StreetProps::Kind::LightGo : StreetProps::Kind::LightStop, at,
               HeadingOf(corner.faces), glm::vec4(1.0f));
        }
        // Trees in the yards between buildings, and a bench now and then.
        if (built) {
          const CityLayout::Rect in = layout.BlockInterior(c, r);
          for (float x = in.min.x + 3.0f; x < in.max.x - 3.0f; x += 7.0f)
            for (float z = in.min.y + 3.0f; z < in.max.y - 3.0f; z += 7.0f) {
              const glm::vec2 p(x, z);
              bool free = true;
              for (const CityLayout::Building& g : block->buildings)
                if (std::abs(p.x - g.x) < g.width * 0.5f + 2.5f && std::abs(p.y - g.z) < g.depth * 0.5f + 2.5f) free = false;
              const std::uint32_t h = Mix(++k);
              if (!free || h % 3 == 0 || !Free(keep, p, 5.0f)) continue;
              const float g = 0.85f + 0.3f * Unit(h >> 4);
              prop("Tree", StreetProps::Kind::Tree, p + glm::vec2(Unit(h >> 7) - 0.5f, Unit(h >> 11) - 0.5f) * 2.0f,
                   static_cast<float>(h % 360), {g, g * (0.9f + 0.2f * Unit(h >> 9)), g * 0.85f, 1.0f}, 0.9f + 0.5f * Unit(h >> 13));
              if (h % 7 == 2) prop("Bench", StreetProps::Kind::Bench, p + glm::vec2(0, 2.2f), 0.0f, glm::vec4(1.0f));
            }
        }
      }
    ShowNearProps(true);
  }

  // Ramps: the wedge rises along the ramp's heading, as its collider does.
  for (const CityLayout::Ramp& r : layout.ramps)
    part("Ramp View", "Ramp", kRamp, {r.x, r.height * 0.5f, r.z}, {r.width, r.height, r.length}, shadows_, r.heading);
}

} // namespace traffic
