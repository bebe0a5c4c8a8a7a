#include "platform/render/CarMeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Primitives.h"

namespace render {

namespace {

// Vertex colours: the paint material tints them, so white is the paint and the dark ones are
// bare plastic, rubber and the underside whatever the car's colour.
const glm::vec4 kPaint(1.0f);
const glm::vec4 kUnder(0.07f, 0.07f, 0.08f, 1.0f);
const glm::vec4 kTrim(0.05f, 0.05f, 0.06f, 1.0f);
const glm::vec4 kBed(0.16f, 0.16f, 0.17f, 1.0f);
const glm::vec4 kCabinFloor(0.2f, 0.19f, 0.18f, 1.0f); // the lid under the glasshouse, seen through it
const glm::vec4 kGlass(0.3f, 0.35f, 0.42f, 1.0f);  // see-through panes (their material sets how clear)
const glm::vec4 kDarkGlass(0.1f, 0.12f, 0.15f, 1.0f); // closed cabins: windows nobody sees through
const glm::vec4 kHead(1.0f, 0.97f, 0.86f, 1.0f);
const glm::vec4 kTail(0.9f, 0.06f, 0.05f, 1.0f);
const glm::vec4 kReverse(0.95f, 0.95f, 0.95f, 1.0f);

constexpr int kBodyHalf = 14;  // points of half a lower-body section, underside centre to top centre
constexpr int kGlassHalf = 9;  // points of half a glasshouse section, beltline to roof centre

// How finely a body is lofted: the points of the half sections it keeps (indices into the
// full section, first and last always kept), the spacing of its stations along the car and
// which places get stations of their own.
struct Detail {
  std::vector<int> body, bed, glass; // bed: the body's points on a pickup
  float bodyStep, glassStep;
  std::vector<float> arch, ends; // stations round each wheel arch (fractions of it) and at the ends
  bool doorStations, windowStations;
};

std::vector<int> All(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
  return v;
}

// Fine for the cars near the player; medium for parked cars; far and distant for the traffic
// beyond kFar and kDistant metres, where a car is some tens of pixels long: the outline of the
// section with fewer points (the bulges and roundings under a pixel dropped), stations about a
// metre apart, the screens and side windows kept where they are.
const Detail& DetailOf(CarMeshBuilder::Part part) {
  static const Detail kFine{All(kBodyHalf), All(kBodyHalf), All(kGlassHalf), 0.14f, 0.12f,
                            {1.0f, 0.93f, 0.75f, 0.45f, 0.0f}, {0.012f, 0.035f, 0.07f, 0.12f, 0.19f, 0.28f}, true, true};
  static const Detail kMedium{All(kBodyHalf), All(kBodyHalf), All(kGlassHalf), 0.45f, 0.4f, {1.0f, 0.6f, 0.0f},
                              {0.03f, 0.12f}, false, true};
  static const Detail kFar{{0, 4, 7, 9, 10, 13}, {0, 4, 7, 9, 10, 11, 12, 13}, {0, 3, 6, 8}, 1.0f, 1.0f,
                           {1.0f, 0.5f, 0.0f}, {0.1f}, false, false};
  static const Detail kDistant{{0, 4, 7, 10, 13}, {0, 4, 7, 11, 12, 13}, {0, 3, 6, 8}, 1.5f, 1.5f, {1.0f, 0.0f}, {},
                               false, false};
  switch (part) {
  case CarMeshBuilder::Part::BodyMedium:
    return kMedium;
  case CarMeshBuilder::Part::BodyFar:
    return kFar;
  case CarMeshBuilder::Part::BodyDistant:
  case CarMeshBuilder::Part::Caster:
    return kDistant;
  default:
    return kFine;
  }
}

const Detail& Fine() { return DetailOf(CarMeshBuilder::Part::Body); }

// Surface points on stations along the car (rear to front) and round each section.
struct Grid {
  std::vector<float> z;
  std::vector<int> pick; // the full section's index of each point of the half section
  int ring = 0;
  bool closed = false;
  std::vector<glm::vec3> p, n;
  glm::vec3& P(int i, int j) { return p[static_cast<std::size_t>(i * ring + j)]; }
  const glm::vec3& P(int i, int j) const { return p[static_cast<std::size_t>(i * ring + j)]; }
  const glm::vec3& N(int i, int j) const { return n[static_cast<std::size_t>(i * ring + j)]; }
  int Stations() const { return static_cast<int>(z.size()); }
  int Cells() const { return closed ? ring : ring - 1; }
  int Half() const { return static_cast<int>(pick.size()); }
  int Full(int k) const { return pick[static_cast<std::size_t>(k)]; }
};

// Smooth normals from the neighbours round the section and along the car.
void Normals(Grid& g) {
  const int s = g.Stations();
  g.n.assign(g.p.size(), glm::vec3(0, 1, 0));
  for (int i = 0; i < s; ++i)
    for (int j = 0; j < g.ring; ++j) {
      int jp = j + 1, jm = j - 1;
      if (g.closed) {
        jp %= g.ring;
        jm = (jm + g.ring) % g.ring;
      } else {
        jp = std::min(jp, g.ring - 1);
        jm = std::max(jm, 0);
      }
      const glm::vec3 across = g.P(i, jp) - g.P(i, jm);
      const glm::vec3 along = g.P(std::min(i + 1, s - 1), j) - g.P(std::max(i - 1, 0), j);
      glm::vec3 n = glm::cross(across, along);
      const float l = glm::length(n);
      if (l > 1e-9f) {
        n /= l;
      } else {
        // Where the section folds onto itself: straight out from the car's middle.
        const glm::vec3 out(g.P(i, j).x, 0.3f, 0.0f);
        n = glm::length(out) > 1e-6f ? glm::normalize(out) : glm::vec3(0, 1, 0);
      }
      g.n[static_cast<std::size_t>(i * g.ring + j)] = n;
    }
}

// The segment (j, j + 1) by the full section's segment it ends with (a coarse section's segment
// stands for the full one's from its first point to its last), and which side it is on.
struct Segment {
  int index;
  bool right;
};
Segment SegmentOf(const Grid& g, int j) {
  const int half = g.Half();
  // The segment's first point in the half section.
  const int k = j < half - 1 ? j : g.closed ? g.ring - 1 - j : g.ring - 2 - j; // closed: 2 * half - 2 points
  return {g.Full(k + 1) - 1, j < half - 1};
}

// Writes cells of grids into a mesh, sharing a corner's vertex between cells of one colour.
class Writer {
public:
  Writer(Mesh& mesh, glm::vec3 shift = glm::vec3(0.0f), float push = 0.0f) : m_(mesh), shift_(shift), push_(push) {}

  void Cell(const Grid& g, int gridId, int i, int j, glm::vec4 colour, int colourId) {
    const int j1 = (j + 1) % g.ring;
    const std::uint32_t a = Corner(g, gridId, i, j, colour, colourId);
    const std::uint32_t b = Corner(g, gridId, i, j1, colour, colourId);
    const std::uint32_t c = Corner(g, gridId, i + 1, j1, colour, colourId);
    const std::uint32_t d = Corner(g, gridId, i + 1, j, colour, colourId);
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& v = m_.Vertices();
    const glm::vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(face, face) < 1e-14f) return; // a corner folded away: nothing to draw
    if (glm::dot(face, v[a].normal + v[b].normal + v[c].normal) < 0.0f) std::swap(b, c);
    m_.Indices().insert(m_.Indices().end(), {a, b, c});
  }

private:
  std::uint32_t Corner(const Grid& g, int gridId, int i, int j, glm::vec4 colour, int colourId) {
    const std::uint64_t key = ((static_cast<std::uint64_t>(gridId) * 4096u + static_cast<std::uint64_t>(i)) * 4096u +
                               static_cast<std::uint64_t>(j)) * 16u + static_cast<std::uint64_t>(colourId);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    Vertex v;
    v.normal = g.N(i, j);
    v.position = g.P(i, j) + v.normal * push_ - shift_;
    v.uv = glm::vec2(g.P(i, j).z, g.P(i, j).y);
    v.color = colour;
    const auto index = static_cast<std::uint32_t>(m_.Vertices().size());
    m_.Vertices().push_back(v);
    cache_[key] = index;
    return index;
  }

  Mesh& m_;
  glm::vec3 shift_;
  float push_;
  std::unordered_map<std::uint64_t, std::uint32_t> cache_;
};

// Stations: a regular step, the places where something begins or ends, and closer spacing
// where the ends round off. Regular ones too near a key one are dropped.
std::vector<float> Stations(float from, float to, float step, std::vector<float> keys) {
  keys.push_back(from);
  keys.push_back(to);
  std::vector<float> all;
  for (float k : keys)
    if (k >= from - 1e-4f && k <= to + 1e-4f) all.push_back(std::clamp(k, from, to));
  std::sort(all.begin(), all.end());
  std::vector<float> unique;
  for (float k : all)
    if (unique.empty() || k - unique.back() > 0.004f) unique.push_back(k);
  const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / step)));
  std::vector<float> result = unique;
  for (int s = 1; s < steps; ++s) {
    const float z = from + (to - from) * static_cast<float>(s) / static_cast<float>(steps);
    const bool crowded = std::any_of(unique.begin(), unique.end(), [&](float k) { return std::abs(k - z) < step * 0.35f; });
    if (!crowded) result.push_back(z);
  }
  std::sort(result.begin(), result.end());
  return result;
}

float BedDepthAt(const CarShape& s, float z) {
  return s.HasBed() && z <= s.bedFrontZ + 1e-4f && z >= s.bedRearZ - 1e-4f ? s.bedDepth : 0.0f;
}

// Half a lower-body section at z: (x, y) from the underside's centre round to the top's.
std::array<glm::vec2, kBodyHalf> BodySection(const CarShape& s, float z) {
  const float w = s.HalfWidth(z), yb = s.Bottom(z);
  const float yt = std::max(s.Top(z), yb + 0.06f);
  const float h = yt - yb;
  const float rb = std::min(0.06f, h * 0.25f);
  const float rt = std::min({s.shoulderRound, h * 0.4f, w * 0.4f});
  const float side = std::max(h - rb - rt, 0.0f);
  const float c45 = 0.70710678f, c30 = 0.8660254f;
  std::array<glm::vec2, kBodyHalf> p;
  p[0] = {0.0f, yb};
  p[1] = {w * 0.55f, yb};
  p[2] = {w - rb, yb};
  p[3] = {w - rb + rb * c45, yb + rb - rb * c45};
  p[4] = {w, yb + rb};
  p[5] = {w + 0.012f, yb + rb + side * 0.45f};
  p[6] = {w + 0.008f, yb + rb + side * 0.8f};
  p[7] = {w, yt - rt};
  p[8] = {w - rt + rt * c30, yt - rt + rt * 0.5f};
  p[9] = {w - rt + rt * 0.5f, yt - rt + rt * c30};
  p[10] = {w - rt, yt};
  if (s.HasBed()) {
    const float d = BedDepthAt(s, z);
    const float x = std::min(w - s.bedWall, w - rt - 0.01f);
    p[11] = {x, yt};
    p[12] = {x, yt - d};
    p[13] = {0.0f, yt - d};
  } else {
    p[11] = {(w - rt) * 0.6f, yt + s.crown * 0.6f};
    p[12] = {(w - rt) * 0.25f, yt + s.crown * 0.95f};
    p[13] = {0.0f, yt + s.crown};
  }
  return p;
}

// Half a glasshouse section at z: from the beltline up the side window and over the roof.
std::array<glm::vec2, kGlassHalf> GlassSection(const CarShape& s, float z) {
  const float yb = s.Top(z) - 0.03f;
  const float yt = std::max(s.Roof(z), yb + 0.004f);
  const float h = yt - yb;
  const float wb = s.HalfWidth(z) - 0.05f;
  const float tumble = std::max(s.roofInset - 0.05f, 0.0f) * std::min(1.0f, h / 0.35f);
  const float wt = wb - tumble;
  const float rr = std::min({s.roofRound, h * 0.45f, wt * 0.4f});
  const float trim = std::min(0.04f, h * 0.3f);
  const float c30 = 0.8660254f;
  std::array<glm::vec2, kGlassHalf> p;
  p[0] = {wb, yb};
  p[1] = {wb - tumble * 0.1f, yb + trim};
  const glm::vec2 top(wt, yt - rr);
  p[2] = (p[1] + top) * 0.5f + glm::vec2(0.006f, 0.0f);
  p[3] = top;
  p[4] = {wt - rr + rr * c30, yt - rr + rr * 0.5f};
  p[5] = {wt - rr + rr * 0.5f, yt - rr + rr * c30};
  p[6] = {wt - rr, yt};
  p[7] = {(wt - rr) * 0.5f, yt + s.crown * 0.75f};
  p[8] = {0.0f, yt + s.crown};
  return p;
}

Grid BodyGrid(const CarShape& s, const Detail& detail) {
  Grid g;
  g.closed = true;
  g.pick = s.HasBed() ? detail.bed : detail.body;
  g.ring = 2 * g.Half() - 2;
  std::vector<float> keys = {s.cowlZ, s.deckZ};
  const float arch = s.wheelRadius + 0.07f;
  for (float axle : {s.axleFront, s.axleRear}) {
    for (float f : detail.arch) {
      keys.push_back(axle - arch * f);
      keys.push_back(axle + arch * f);
    }
  }
  for (float e : detail.ends) {
    keys.push_back(s.front - e);
    keys.push_back(s.rear + e);
  }
  if (s.HasDoors() && detail.doorStations) {
    keys.push_back(s.doorFrontZ);
    keys.push_back(s.doorRearZ);
  }
  if (s.HasBed()) {
    for (float k : {s.bedFrontZ, s.bedFrontZ + 0.025f, s.bedRearZ, s.bedRearZ - 0.025f}) keys.push_back(k);
  }
  g.z = Stations(s.rear, s.front, detail.bodyStep, keys);
  g.p.resize(static_cast<std::size_t>(g.Stations() * g.ring));
  for (int i = 0; i < g.Stations(); ++i) {
    const auto full = BodySection(s, g.z[static_cast<std::size_t>(i)]);
    for (int k = 0; k < g.Half(); ++k) {
      const glm::vec2 half = full[static_cast<std::size_t>(g.Full(k))];
      g.P(i, k) = glm::vec3(half, g.z[static_cast<std::size_t>(i)]);
      if (k > 0 && k < g.Half() - 1) g.P(i, g.ring - k) = glm::vec3(-half.x, half.y, g.z[static_cast<std::size_t>(i)]);
    }
  }
  Normals(g);
  return g;
}

Grid GlassGrid(const CarShape& s, const Detail& detail) {
  Grid g;
  g.closed = false;
  g.pick = detail.glass;
  g.ring = 2 * g.Half() - 1;
  std::vector<float> keys = {s.roofFrontZ, s.roofRearZ, s.sideGlassRearZ};
  if (detail.windowStations) {
    if (s.bPillar) {
      keys.push_back(s.bPillarZ);
      keys.push_back(s.bPillarZ + 0.09f);
    }
    if (s.HasDoors()) {
      keys.push_back(s.doorFrontZ);
      keys.push_back(s.doorRearZ);
    }
    for (float e : {0.02f, 0.06f}) {
      keys.push_back(s.cowlZ - e);
      keys.push_back(s.deckZ + e);
    }
  }
  g.z = Stations(s.deckZ, s.cowlZ, detail.glassStep, keys);
  g.p.resize(static_cast<std::size_t>(g.Stations() * g.ring));
  for (int i = 0; i < g.Stations(); ++i) {
    const float z = g.z[static_cast<std::size_t>(i)];
    const auto full = GlassSection(s, z);
    for (int k = 0; k < g.Half(); ++k) {
      const glm::vec2 half = full[static_cast<std::size_t>(g.Full(k))];
      g.P(i, k) = glm::vec3(half, z);
      g.P(i, g.ring - 1 - k) = glm::vec3(-half.x, half.y, z);
    }
  }
  Normals(g);
  return g;
}

bool InDoor(const CarShape& s, float z) { return s.HasDoors() && z < s.doorFrontZ && z > s.doorRearZ; }

// What a cell of the glasshouse is.
enum class Pane { Trim, Paint, Glass, DoorGlass };
Pane GlassCell(const CarShape& s, int segment, float z) {
  if (segment == 0) return Pane::Trim;
  if (segment >= 3 && segment <= 5) return Pane::Paint; // roof rails and the pillars along the screens
  if (segment >= 6) return z > s.roofFrontZ - 0.01f || z < s.roofRearZ + 0.01f ? Pane::Glass : Pane::Paint;
  // The side windows.
  if (z < s.sideGlassRearZ) return Pane::Paint;
  if (s.bPillar && z > s.bPillarZ && z < s.bPillarZ + 0.09f) return Pane::Trim;
  return InDoor(s, z) ? Pane::DoorGlass : Pane::Glass;
}

// The front or rear face: strips between the two halves of the end section.
void Cap(Mesh& m, const Grid& g, int i, float facing) {
  const glm::vec3 n(0.0f, 0.0f, facing);
  const int half = g.Half();
  for (int k = 0; k + 1 < half; ++k) {
    const int kr0 = k, kr1 = k + 1;
    const int kl0 = k == 0 ? 0 : g.ring - k;
    const int kl1 = k + 1 == half - 1 ? half - 1 : g.ring - (k + 1);
    const glm::vec4 c = g.Full(k) < 3 ? kUnder : kPaint;
    const Vertex a{g.P(i, kr0), n, {}, c}, b{g.P(i, kr1), n, {}, c}, d{g.P(i, kl1), n, {}, c}, e{g.P(i, kl0), n, {}, c};
    const glm::vec3 f1 = glm::cross(b.position - a.position, d.position - a.position);
    if (glm::dot(f1, f1) > 1e-14f) m.AddTriangle(a, b, d);
    const glm::vec3 f2 = glm::cross(d.position - a.position, e.position - a.position);
    if (glm::dot(f2, f2) > 1e-14f) m.AddTriangle(a, d, e);
  }
}

glm::mat4 Place(glm::vec3 at, float yawRadians, glm::vec3 size) {
  return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), at), yawRadians, glm::vec3(0, 1, 0)), size);
}

// Where the rounded end meets height-independent x, and the slope of the plan there.
float EndZ(const CarShape& s, float x, bool frontEnd, float* yaw) {
  const float w = s.width * 0.5f;
  const float r = std::min(frontEnd ? s.planRound : s.planRoundRear, w);
  const float dx = std::clamp(x - (w - r), 0.0f, r * 0.98f);
  const float back = r - std::sqrt(r * r - dx * dx);
  if (yaw) *yaw = std::atan2(dx, std::sqrt(r * r - dx * dx)) * (frontEnd ? 1.0f : -1.0f);
  return frontEnd ? s.front - back : s.rear + back;
}

// A lamp's lens: a flattened ball, a box, or only the face it shows (the box's outer side).
enum class Lens { Round, Box, Flat };
Mesh LensMesh(Lens lens, bool frontEnd) {
  if (lens == Lens::Round) return Primitives::Sphere(4, 12);
  if (lens == Lens::Box) return Primitives::Box();
  const float z = frontEnd ? 0.5f : -0.5f;
  const glm::vec3 n(0.0f, 0.0f, frontEnd ? 1.0f : -1.0f);
  const float x = frontEnd ? 0.5f : -0.5f; // wound round its normal
  Mesh face;
  face.AddQuad({{-x, -0.5f, z}, n, {}, glm::vec4(1.0f)}, {{x, -0.5f, z}, n, {}, glm::vec4(1.0f)},
               {{x, 0.5f, z}, n, {}, glm::vec4(1.0f)}, {{-x, 0.5f, z}, n, {}, glm::vec4(1.0f)});
  return face;
}

void Lamps(Mesh& m, const CarShape& s, bool frontEnd, float width, float tall, float height, float inset,
           float depth, glm::vec4 colour, Lens kind = Lens::Round) {
  const Mesh lens = LensMesh(kind, frontEnd);
  const float w = s.width * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = w - inset - width * 0.5f;
    float yaw = 0.0f;
    const float z = EndZ(s, x, frontEnd, &yaw) + (frontEnd ? -depth * 0.3f : depth * 0.3f);
    m.Append(lens, Place({side * x, height, z}, side * yaw, {width, tall, depth}), colour);
  }
}

// The wheels of a car seen from afar, as one dark block under each axle (the underside between
// them is as dark).
void Axles(Mesh& m, const CarShape& s) {
  const Mesh box = Primitives::Box();
  const float d = s.wheelRadius * 2.0f;
  for (float z : {s.axleFront, s.axleRear})
    m.Append(box, Place({0.0f, s.wheelHeight, z}, 0.0f, {s.width - 0.04f, d, d * 0.9f}), kTrim);
}

void Extras(Mesh& m, const CarShape& s) {
  const Mesh box = Primitives::Box();
  const float noseW = s.HalfWidth(s.front), tailW = s.HalfWidth(s.rear);
  // Grille between the headlamps, an air intake below it, a diffuser at the back.
  m.Append(box, Place({0.0f, s.headLightHeight - s.headLightTall * 0.2f, s.front - 0.014f}, 0.0f,
                      {noseW * 1.0f, s.headLightTall * 0.8f, 0.05f}),
           kTrim);
  m.Append(box, Place({0.0f, s.Bottom(s.front) + 0.05f, s.front - 0.01f}, 0.0f, {noseW * 1.5f, 0.06f, 0.05f}), kTrim);
  m.Append(box, Place({0.0f, s.Bottom(s.rear) + 0.04f, s.rear + 0.01f}, 0.0f, {tailW * 1.5f, 0.06f, 0.05f}), kTrim);
  // Door mirrors at the foot of the windscreen, on short stalks from the beltline.
  const float mz = s.cowlZ - 0.22f, my = s.Top(mz) + 0.08f, mx = s.HalfWidth(mz);
  for (float side : {-1.0f, 1.0f}) {
    m.Append(box, Place({side * (mx - 0.005f), my - 0.02f, mz}, 0.0f, {0.05f, 0.075f, 0.13f}), kPaint);
    m.Append(box, Place({side * (mx - 0.06f), my - 0.05f, mz + 0.02f}, 0.0f, {0.1f, 0.04f, 0.06f}), kTrim);
  }
}

void BodyCells(Mesh& m, const CarShape& s, const Grid& g) {
  Writer w(m);
  for (int i = 0; i + 1 < g.Stations(); ++i) {
    const float z = 0.5f * (g.z[static_cast<std::size_t>(i)] + g.z[static_cast<std::size_t>(i + 1)]);
    const bool bed = BedDepthAt(s, z) > 0.0f;
    for (int j = 0; j < g.Cells(); ++j) {
      const int seg = SegmentOf(g, j).index;
      if (seg <= 3)
        w.Cell(g, 0, i, j, kUnder, 1);
      else if (bed && seg >= 11)
        w.Cell(g, 0, i, j, kBed, 2);
      else if (seg >= 10 && z > s.deckZ + 0.03f && z < s.cowlZ - 0.03f)
        w.Cell(g, 0, i, j, kCabinFloor, 3);
      else
        w.Cell(g, 0, i, j, kPaint, 0);
    }
  }
  Cap(m, g, 0, -1.0f);
  Cap(m, g, g.Stations() - 1, 1.0f);
}

void GlassCells(Mesh& m, const CarShape& s, const Grid& g, bool panes, bool frame, bool doorPanes, glm::vec4 glass) {
  Writer w(m);
  for (int i = 0; i + 1 < g.Stations(); ++i) {
    const float z = 0.5f * (g.z[static_cast<std::size_t>(i)] + g.z[static_cast<std::size_t>(i + 1)]);
    for (int j = 0; j < g.Cells(); ++j) {
      const Pane p = GlassCell(s, SegmentOf(g, j).index, z);
      if (frame && p == Pane::Trim) w.Cell(g, 1, i, j, kTrim, 1);
      if (frame && p == Pane::Paint) w.Cell(g, 1, i, j, kPaint, 0);
      if ((panes && p == Pane::Glass) || (doorPanes && p == Pane::DoorGlass)) w.Cell(g, 1, i, j, glass, 2);
    }
  }
}

void DoorCells(Mesh& m, const CarShape& s, bool right, bool window) {
  const glm::vec3 hinge(right ? -s.HingeX() : s.HingeX(), s.HingeY(), s.doorFrontZ);
  if (!s.HasDoors()) return;
  if (window) {
    const Grid g = GlassGrid(s, Fine());
    Writer w(m, hinge, 0.004f);
    for (int i = 0; i + 1 < g.Stations(); ++i) {
      const float z = 0.5f * (g.z[static_cast<std::size_t>(i)] + g.z[static_cast<std::size_t>(i + 1)]);
      for (int j = 0; j < g.Cells(); ++j) {
        const Segment seg = SegmentOf(g, j);
        if (seg.right == right && GlassCell(s, seg.index, z) == Pane::DoorGlass) w.Cell(g, 1, i, j, kGlass, 2);
      }
    }
    return;
  }
  const Grid g = BodyGrid(s, Fine());
  Writer w(m, hinge, 0.005f);
  for (int i = 0; i + 1 < g.Stations(); ++i) {
    const float z = 0.5f * (g.z[static_cast<std::size_t>(i)] + g.z[static_cast<std::size_t>(i + 1)]);
    if (!InDoor(s, z)) continue;
    for (int j = 0; j < g.Cells(); ++j) {
      const Segment seg = SegmentOf(g, j);
      if (seg.right == right && seg.index >= 4 && seg.index <= 9) w.Cell(g, 0, i, j, kPaint, 0);
    }
  }
}

// A box from a to b, `thick` across: a limb.
void Limb(Mesh& m, const Mesh& box, glm::vec3 a, glm::vec3 b, float thick, glm::vec4 colour) {
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-4f) return;
  const glm::vec3 z = d / len;
  const glm::vec3 up = std::abs(z.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 x = glm::normalize(glm::cross(up, z));
  const glm::vec3 y = glm::cross(z, x);
  const glm::mat4 t(glm::vec4(x * thick, 0.0f), glm::vec4(y * thick, 0.0f), glm::vec4(z * len, 0.0f),
                    glm::vec4((a + b) * 0.5f, 1.0f));
  m.Append(box, t, colour);
}

} // namespace

Mesh CarMeshBuilder::Driver(const CarShape& s, int look) {
  static const glm::vec4 kShirts[] = {{0.85f, 0.85f, 0.82f, 1}, {0.2f, 0.35f, 0.65f, 1}, {0.7f, 0.2f, 0.18f, 1},
                                      {0.25f, 0.5f, 0.3f, 1},    {0.9f, 0.7f, 0.2f, 1},   {0.3f, 0.3f, 0.33f, 1}};
  static const glm::vec4 kSkins[] = {{0.93f, 0.76f, 0.62f, 1}, {0.72f, 0.52f, 0.38f, 1}, {0.45f, 0.3f, 0.2f, 1}};
  static const glm::vec4 kHair[] = {{0.15f, 0.1f, 0.07f, 1}, {0.45f, 0.3f, 0.15f, 1}, {0.08f, 0.08f, 0.08f, 1},
                                    {0.75f, 0.62f, 0.35f, 1}};
  const unsigned n = static_cast<unsigned>(std::max(look, 0));
  const glm::vec4 shirt = kShirts[n % 6], skin = kSkins[(n / 2) % 3], hair = kHair[(n / 3) % 4];
  const glm::vec4 trousers(0.16f, 0.18f, 0.26f, 1.0f);
  const Mesh box = Primitives::Box();
  const Mesh ball = Primitives::Sphere(5, 10);
  Mesh m("Driver");
  // Hips on the seat, which sits so the head clears the roof.
  const glm::vec3 hips(-0.37f, s.roofHeight - 0.95f, -0.05f);
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 hip = hips + glm::vec3(side * 0.1f, 0.07f, 0.0f);
    const glm::vec3 knee = hip + glm::vec3(0.0f, 0.04f, 0.44f);
    const glm::vec3 foot = knee + glm::vec3(0.0f, -0.4f, 0.12f);
    Limb(m, box, hip, knee, 0.15f, trousers);
    Limb(m, box, knee, foot, 0.12f, trousers);
    const glm::vec3 shoulder = hips + glm::vec3(side * 0.2f, 0.5f, -0.03f);
    const glm::vec3 elbow = hips + glm::vec3(side * 0.24f, 0.36f, 0.2f);
    const glm::vec3 hand = hips + glm::vec3(side * 0.17f, 0.58f, 0.38f);
    Limb(m, box, shoulder, elbow, 0.1f, shirt);
    Limb(m, box, elbow, hand, 0.085f, shirt);
    m.Append(ball, Place(hand, 0.0f, glm::vec3(0.08f)), skin);
  }
  m.Append(box, Place(hips + glm::vec3(0.0f, 0.33f, -0.05f), 0.0f, {0.38f, 0.5f, 0.22f}), shirt);
  m.Append(ball, Place(hips + glm::vec3(0.0f, 0.57f, -0.05f), 0.0f, {0.42f, 0.14f, 0.24f}), shirt); // shoulders
  m.Append(box, Place(hips + glm::vec3(0.0f, 0.64f, -0.04f), 0.0f, {0.09f, 0.08f, 0.09f}), skin);
  m.Append(ball, Place(hips + glm::vec3(0.0f, 0.77f, -0.03f), 0.0f, {0.19f, 0.24f, 0.21f}), skin);
  m.Append(ball, Place(hips + glm::vec3(0.0f, 0.82f, -0.05f), 0.0f, {0.205f, 0.15f, 0.22f}), hair);
  m.Changed();
  return m;
}

std::optional<CarMeshBuilder::Part> CarMeshBuilder::PartNamed(const std::string& name) {
  static const std::pair<const char*, Part> kNames[] = {
      {"shell", Part::Shell},
      {"glass", Part::Glass},
      {"cabin", Part::Cabin},
      {"body", Part::Body},
      {"bodyMedium", Part::BodyMedium},
      {"bodyFar", Part::BodyFar},
      {"bodyDistant", Part::BodyDistant},
      {"caster", Part::Caster},
      {"doorPanelLeft", Part::DoorPanelLeft},
      {"doorPanelRight", Part::DoorPanelRight},
      {"doorWindowLeft", Part::DoorWindowLeft},
      {"doorWindowRight", Part::DoorWindowRight},
      {"headLights", Part::HeadLights},
      {"tailLights", Part::TailLights},
      {"reverseLights", Part::ReverseLights},
  };
  for (const auto& [n, part] : kNames)
    if (name == n) return part;
  return std::nullopt;
}

Mesh CarMeshBuilder::Build(const CarShape& s, Part part) {
  Mesh m(s.name);
  switch (part) {
  case Part::Shell:
    BodyCells(m, s, BodyGrid(s, Fine()));
    GlassCells(m, s, GlassGrid(s, Fine()), false, true, false, kGlass);
    Extras(m, s);
    break;
  case Part::Glass:
    GlassCells(m, s, GlassGrid(s, Fine()), true, false, false, kGlass);
    break;
  case Part::Cabin:
    GlassCells(m, s, GlassGrid(s, Fine()), true, true, true, kDarkGlass);
    break;
  case Part::Body:
  case Part::BodyMedium:
  case Part::BodyFar:
  case Part::BodyDistant: {
    const Detail& detail = DetailOf(part);
    const bool fine = part == Part::Body;
    BodyCells(m, s, BodyGrid(s, detail));
    GlassCells(m, s, GlassGrid(s, detail), true, true, true, kDarkGlass);
    if (fine) Extras(m, s);
    const Lens lens = fine ? Lens::Round : part == Part::BodyMedium ? Lens::Box : Lens::Flat;
    Lamps(m, s, true, s.headLightWidth, s.headLightTall, s.headLightHeight, 0.06f, 0.1f, kHead, lens);
    Lamps(m, s, false, s.tailLightWidth, s.tailLightTall, s.tailLightHeight, 0.05f, 0.08f, kTail, lens);
    if (part == Part::BodyDistant) Axles(m, s);
    break;
  }
  case Part::Caster:
    BodyCells(m, s, BodyGrid(s, DetailOf(part)));
    GlassCells(m, s, GlassGrid(s, DetailOf(part)), false, true, false, kTrim);
    Axles(m, s);
    break;
  case Part::DoorPanelLeft:
  case Part::DoorPanelRight:
    DoorCells(m, s, part == Part::DoorPanelRight, false);
    break;
  case Part::DoorWindowLeft:
  case Part::DoorWindowRight:
    DoorCells(m, s, part == Part::DoorWindowRight, true);
    break;
  case Part::HeadLights:
    Lamps(m, s, true, s.headLightWidth, s.headLightTall, s.headLightHeight, 0.06f, 0.1f, kHead);
    break;
  case Part::TailLights:
    Lamps(m, s, false, s.tailLightWidth, s.tailLightTall, s.tailLightHeight, 0.05f, 0.08f, kTail);
    break;
  case Part::ReverseLights:
    Lamps(m, s, false, 0.1f, s.tailLightTall * 0.6f, s.tailLightHeight, 0.05f + s.tailLightWidth + 0.04f, 0.06f,
          kReverse);
    break;
  }
  m.Changed();
  return m;
}

} // namespace render
