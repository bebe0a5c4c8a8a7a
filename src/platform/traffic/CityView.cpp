#include "platform/traffic/CityView.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/traffic/City.h"
#include "platform/traffic/CityLayout.h"

namespace traffic {
namespace {

constexpr float kGroundMargin = 40; // matches the ground slab beyond the outer roads

// Heights of the flat layers: far enough apart that they never fight in the depth buffer.
constexpr float kRoadY = 0.03f;
constexpr float kMarkingY = 0.06f;
constexpr float kSidewalkY = 0.08f; // a kerb above the road (its face drawn along the block's edge)
constexpr float kLotY = kSidewalkY; // level with the sidewalk: no gap shows where they meet
constexpr float kBayY = kLotY + 0.02f;

const glm::vec4 kGrass{0.30f, 0.45f, 0.22f, 1.0f};
const glm::vec4 kAsphalt{0.16f, 0.16f, 0.18f, 1.0f};
const glm::vec4 kSidewalk{0.60f, 0.59f, 0.56f, 1.0f};
const glm::vec4 kKerb{0.50f, 0.49f, 0.47f, 1.0f};
const glm::vec4 kPlaza{0.47f, 0.46f, 0.43f, 1.0f};
const glm::vec4 kLot{0.36f, 0.52f, 0.27f, 1.0f};
const glm::vec4 kDriftPad{0.24f, 0.24f, 0.27f, 1.0f};
const glm::vec4 kParking{0.30f, 0.30f, 0.32f, 1.0f};
const glm::vec4 kStunt{0.70f, 0.60f, 0.40f, 1.0f};
const glm::vec4 kOpen{0.40f, 0.55f, 0.30f, 1.0f};
const glm::vec4 kPaint{0.92f, 0.92f, 0.86f, 1.0f};
const glm::vec4 kRamp{0.90f, 0.52f, 0.12f, 1.0f};

const glm::vec4 kFacades[] = {
    {0.78f, 0.72f, 0.60f, 1.0f}, {0.62f, 0.30f, 0.24f, 1.0f}, {0.55f, 0.57f, 0.60f, 1.0f}, {0.40f, 0.46f, 0.55f, 1.0f},
    {0.86f, 0.82f, 0.72f, 1.0f}, {0.72f, 0.45f, 0.30f, 1.0f}, {0.34f, 0.36f, 0.40f, 1.0f}, {0.70f, 0.64f, 0.48f, 1.0f},
    {0.50f, 0.60f, 0.56f, 1.0f}, {0.82f, 0.80f, 0.78f, 1.0f},
};

std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

glm::vec4 LotColour(const CityLayout::Block* block) {
  if (!block) return kLot;
  if (block->use == CityLayout::BlockUse::Buildings) return kPlaza;
  if (block->purpose == "drift") return kDriftPad;
  if (block->purpose == "parking") return kParking;
  if (block->purpose == "stunt") return kStunt;
  return kOpen;
}

// A flat rectangle of `colour` at height `y`, facing up, its texture coordinates the ground's
// own (one unit a metre), so every flat part could share one ground texture.
void Flat(render::Mesh& into, glm::vec2 min, glm::vec2 max, float y, const glm::vec4& colour) {
  if (max.x <= min.x || max.y <= min.y) return;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const auto v = [&](float x, float z) { return render::Vertex{{x, y, z}, up, {x, z}, colour}; };
  into.AddQuad(v(min.x, min.y), v(max.x, min.y), v(max.x, max.y), v(min.x, max.y));
}

// A rectangle of paint: centre and size on the ground (x, z), on the road unless told.
void Paint(render::Mesh& into, glm::vec2 centre, glm::vec2 size, float y = kMarkingY) {
  if (size.x <= 0 || size.y <= 0) return;
  Flat(into, centre - size * 0.5f, centre + size * 0.5f, y, kPaint);
}

// The kerb's faces round a block, from the road up to the sidewalk, facing outwards.
void Kerb(render::Mesh& into, const CityLayout::Rect& r) {
  const auto face = [&](glm::vec2 a, glm::vec2 b, glm::vec3 n) {
    const auto v = [&](glm::vec2 p, float y) { return render::Vertex{{p.x, y, p.y}, n, {p.x + p.y, y}, kKerb}; };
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

} // namespace

void CityView::Describe(engine::TypeBuilder<CityView>& t) { t.Field("shadows", &CityView::shadows_); }

void CityView::OnStarted() {
  if (!built_) Rebuild();
}

void CityView::OnFrame() {
  const City* city = FindCity();
  if (city && city->Ready() && (!built_ || city->BuildCount() != builtFor_)) Rebuild();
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
  buildings_ = roads_ = 0;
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

  // The grass round the city: a frame outside the outer roads (inside, roads and blocks cover
  // every metre, so nothing is drawn twice).
  const CityLayout::Rect bounds = layout.Bounds();
  {
    auto grass = std::make_shared<render::Mesh>("CityGrass");
    const glm::vec2 lo = bounds.min, hi = bounds.max, m(kGroundMargin);
    Flat(*grass, lo - m, {hi.x + m.x, lo.y}, 0.0f, kGrass);
    Flat(*grass, {lo.x - m.x, hi.y}, hi + m, 0.0f, kGrass);
    Flat(*grass, {lo.x - m.x, lo.y}, {lo.x, hi.y}, 0.0f, kGrass);
    Flat(*grass, {hi.x, lo.y}, {hi.x + m.x, hi.y}, 0.0f, kGrass);
    grass->Changed();
    part("Ground View", "Plane", glm::vec4(1.0f), glm::vec3(0.0f), glm::vec3(1.0f), false)->SetMesh(grass);
  }
  roads_ = layout.columns.size() + layout.rows.size();

  // The streets, one mesh per block: its sidewalk ring and lot, the stretches of road on its
  // low-x and low-z sides (the last column and row take the far sides too), the crossings at
  // its corners and all their markings. Each piece of ground lies once, side by side with its
  // neighbours, and a block the camera cannot see is culled whole.
  const float half = layout.roadWidth * 0.5f;
  const int bx = layout.BlocksX(), bz = layout.BlocksZ();
  const auto columnStretch = [&](render::Mesh& m, int c, int r) { // column road c between rows r, r + 1
    const float x = layout.columns[c], z0 = layout.rows[r] + half, z1 = layout.rows[r + 1] - half;
    Flat(m, {x - half, z0}, {x + half, z1}, kRoadY, kAsphalt);
    RoadMarkings(m, layout, true, x, z0, z1);
  };
  const auto rowStretch = [&](render::Mesh& m, int c, int r) { // row road r between columns c, c + 1
    const float z = layout.rows[r], x0 = layout.columns[c] + half, x1 = layout.columns[c + 1] - half;
    Flat(m, {x0, z - half}, {x1, z + half}, kRoadY, kAsphalt);
    RoadMarkings(m, layout, false, z, x0, x1);
  };
  const auto crossing = [&](render::Mesh& m, int c, int r) {
    const glm::vec2 at(layout.columns[c], layout.rows[r]);
    Flat(m, at - glm::vec2(half), at + glm::vec2(half), kRoadY, kAsphalt);
  };
  for (int c = 0; c < bx; ++c)
    for (int r = 0; r < bz; ++r) {
      auto m = std::make_shared<render::Mesh>("CityStreet");
      const CityLayout::Rect outer = layout.BlockBounds(c, r), inner = layout.BlockInterior(c, r);
      // Sidewalk ring: strips along z at both x ends, the rest along x between them.
      Flat(*m, outer.min, {outer.max.x, inner.min.y}, kSidewalkY, kSidewalk);
      Flat(*m, {outer.min.x, inner.max.y}, outer.max, kSidewalkY, kSidewalk);
      Flat(*m, {outer.min.x, inner.min.y}, {inner.min.x, inner.max.y}, kSidewalkY, kSidewalk);
      Flat(*m, {inner.max.x, inner.min.y}, {outer.max.x, inner.max.y}, kSidewalkY, kSidewalk);
      const CityLayout::Block* block = layout.BlockAt(c, r);
      Flat(*m, inner.min, inner.max, kLotY, LotColour(block));
      Kerb(*m, outer);
      if (block && block->use == CityLayout::BlockUse::Open && block->purpose == "parking") ParkingBays(*m, inner);
      columnStretch(*m, c, r);
      rowStretch(*m, c, r);
      crossing(*m, c, r);
      const bool lastColumn = c + 1 == bx, lastRow = r + 1 == bz;
      if (lastColumn) {
        columnStretch(*m, c + 1, r);
        crossing(*m, c + 1, r);
      }
      if (lastRow) {
        rowStretch(*m, c, r + 1);
        crossing(*m, c, r + 1);
      }
      if (lastColumn && lastRow) crossing(*m, c + 1, r + 1);
      m->Changed();
      part("Street View", "Plane", glm::vec4(1.0f), glm::vec3(0.0f), glm::vec3(1.0f), false)->SetMesh(m);
    }

  // Buildings: the layout's boxes with window bands, in a colour of their own.
  std::uint32_t n = static_cast<std::uint32_t>(layout.seed);
  for (const CityLayout::Block& b : layout.blocks)
    for (const CityLayout::Building& g : b.buildings) {
      const std::uint32_t h = Mix(++n * 2654435761U);
      const glm::vec4 colour = kFacades[h % (sizeof(kFacades) / sizeof(kFacades[0]))];
      part("Building View", "Building", colour, {g.x, g.height * 0.5f, g.z}, {g.width, g.height, g.depth}, shadows_);
      ++buildings_;
    }

  // Ramps: the wedge rises along the ramp's heading, as its collider does.
  for (const CityLayout::Ramp& r : layout.ramps)
    part("Ramp View", "Ramp", kRamp, {r.x, r.height * 0.5f, r.z}, {r.width, r.height, r.length}, shadows_, r.heading);
}

} // namespace traffic
