#include "platform/render/Primitives.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace render {

namespace {

Vertex V(glm::vec3 p, glm::vec3 n, glm::vec2 uv, glm::vec4 c = glm::vec4(1.0f)) { return {p, n, uv, c}; }

// One face of the unit box: normal n, with u x v = n.
void BoxFace(Mesh& m, glm::vec3 n, glm::vec3 u, glm::vec3 v) {
  const glm::vec3 c = n * 0.5f;
  m.AddQuad(V(c - u * 0.5f - v * 0.5f, n, {0, 0}), V(c + u * 0.5f - v * 0.5f, n, {1, 0}),
            V(c + u * 0.5f + v * 0.5f, n, {1, 1}), V(c - u * 0.5f + v * 0.5f, n, {0, 1}));
}

// A closed tube about y: radius 0.5, height 1; side and caps tinted separately.
Mesh Tube(int segments, glm::vec4 sideColor, glm::vec4 capColor, float capRadius) {
  Mesh m("Cylinder");
  segments = segments < 3 ? 3 : segments;
  const float tau = glm::two_pi<float>();
  for (int i = 0; i < segments; ++i) {
    const float a0 = tau * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = tau * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
    const float u0 = static_cast<float>(i) / static_cast<float>(segments);
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    m.AddQuad(V(d0 * 0.5f + glm::vec3(0, -0.5f, 0), d0, {u0, 0}, sideColor),
              V(d1 * 0.5f + glm::vec3(0, -0.5f, 0), d1, {u1, 0}, sideColor),
              V(d1 * 0.5f + glm::vec3(0, 0.5f, 0), d1, {u1, 1}, sideColor),
              V(d0 * 0.5f + glm::vec3(0, 0.5f, 0), d0, {u0, 1}, sideColor));
    for (float y : {-0.5f, 0.5f}) {
      const glm::vec3 n(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
      const glm::vec3 c(0.0f, y, 0.0f);
      // Outer ring in the side colour, inner disc (the hub) in the cap colour.
      const glm::vec3 o0 = c + d0 * 0.5f, o1 = c + d1 * 0.5f;
      const glm::vec3 i0 = c + d0 * capRadius, i1 = c + d1 * capRadius;
      auto uv = [](glm::vec3 p) { return glm::vec2(p.x + 0.5f, p.z + 0.5f); };
      if (capRadius < 0.5f)
        m.AddQuad(V(i0, n, uv(i0), sideColor), V(o0, n, uv(o0), sideColor), V(o1, n, uv(o1), sideColor),
                  V(i1, n, uv(i1), sideColor));
      m.AddTriangle(V(c, n, uv(c), capColor), V(i0, n, uv(i0), capColor), V(i1, n, uv(i1), capColor));
    }
  }
  m.Changed();
  return m;
}

glm::mat4 Place(glm::vec3 position, glm::vec3 size) {
  return glm::scale(glm::translate(glm::mat4(1.0f), position), size);
}

} // namespace

Mesh Primitives::Box() {
  Mesh m("Box");
  BoxFace(m, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
  BoxFace(m, {-1, 0, 0}, {0, 0, 1}, {0, 1, 0});
  BoxFace(m, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
  BoxFace(m, {0, -1, 0}, {1, 0, 0}, {0, 0, 1});
  BoxFace(m, {0, 0, 1}, {1, 0, 0}, {0, 1, 0});
  BoxFace(m, {0, 0, -1}, {-1, 0, 0}, {0, 1, 0});
  m.Changed();
  return m;
}

Mesh Primitives::Cylinder(int segments) { return Tube(segments, glm::vec4(1.0f), glm::vec4(1.0f), 0.5f); }

Mesh Primitives::Plane() {
  Mesh m("Plane");
  const glm::vec3 n(0, 1, 0);
  m.AddQuad(V({-0.5f, 0, 0.5f}, n, {0, 0}), V({0.5f, 0, 0.5f}, n, {1, 0}), V({0.5f, 0, -0.5f}, n, {1, 1}),
            V({-0.5f, 0, -0.5f}, n, {0, 1}));
  m.Changed();
  return m;
}

Mesh Primitives::Ramp() {
  Mesh m("Ramp");
  const float h = 0.5f;
  // Slope from the low front edge (y -h, z -h) to the high back edge (y +h, z +h).
  const glm::vec3 sn = glm::normalize(glm::vec3(0.0f, 1.0f, -1.0f));
  m.AddQuad(V({-h, -h, -h}, sn, {0, 0}), V({h, -h, -h}, sn, {1, 0}), V({h, h, h}, sn, {1, 1}),
            V({-h, h, h}, sn, {0, 1}));
  // Back wall, floor, and the two triangular sides.
  m.AddQuad(V({-h, -h, h}, {0, 0, 1}, {1, 0}), V({h, -h, h}, {0, 0, 1}, {0, 0}), V({h, h, h}, {0, 0, 1}, {0, 1}),
            V({-h, h, h}, {0, 0, 1}, {1, 1}));
  m.AddQuad(V({-h, -h, -h}, {0, -1, 0}, {0, 0}), V({h, -h, -h}, {0, -1, 0}, {1, 0}),
            V({h, -h, h}, {0, -1, 0}, {1, 1}), V({-h, -h, h}, {0, -1, 0}, {0, 1}));
  for (float x : {-h, h}) {
    const glm::vec3 n(x > 0 ? 1.0f : -1.0f, 0.0f, 0.0f);
    m.AddTriangle(V({x, -h, -h}, n, {0, 0}), V({x, -h, h}, n, {1, 0}), V({x, h, h}, n, {1, 1}));
  }
  m.Changed();
  return m;
}

Mesh Primitives::Sphere(int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  Mesh m("Sphere");
  // Latitude bands from the top down; each band a ring of quads (triangles at the poles).
  auto point = [&](int ring, int segment) {
    const float theta = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
    const float phi = glm::two_pi<float>() * static_cast<float>(segment) / static_cast<float>(segments);
    const glm::vec3 n(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    return V(n * 0.5f, n, {static_cast<float>(segment) / static_cast<float>(segments),
                            1.0f - static_cast<float>(ring) / static_cast<float>(rings)});
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const Vertex a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
      if (r == 0)
        m.AddTriangle(a, c, d);
      else if (r == rings - 1)
        m.AddTriangle(a, b, c);
      else
        m.AddQuad(a, b, c, d);
    }
  m.Changed();
  return m;
}

Mesh Primitives::Wheel(int segments) {
  segments = std::max(segments, 6);
  // Turned on a lathe about the axle (x): one profile of (x, radius) points from the hub in the
  // middle of one face, out of the rim's dish, over the tyre's rounded shoulders and tread, and
  // down into the other face's dish (either side may face out). Each stretch a band round the axle.
  struct Point {
    float x, r;
    glm::vec4 colour; // of the stretch that ends here
  };
  const glm::vec4 tyre(0.1f, 0.1f, 0.1f, 1.0f), wall(0.14f, 0.14f, 0.15f, 1.0f);
  const glm::vec4 lip(0.82f, 0.83f, 0.85f, 1.0f), dish(0.5f, 0.51f, 0.54f, 1.0f), hub(0.88f, 0.88f, 0.9f, 1.0f);
  const Point profile[] = {{-0.45f, 0.0f, hub},   {-0.45f, 0.11f, hub}, {-0.38f, 0.13f, hub},  {-0.38f, 0.3f, dish},
                           {-0.46f, 0.335f, lip}, {-0.5f, 0.36f, lip},  {-0.5f, 0.43f, wall},  {-0.46f, 0.485f, tyre},
                           {-0.38f, 0.5f, tyre},  {0.38f, 0.5f, tyre},  {0.46f, 0.485f, tyre}, {0.5f, 0.43f, tyre},
                           {0.5f, 0.36f, wall},   {0.46f, 0.335f, lip}, {0.38f, 0.3f, lip},    {0.38f, 0.13f, dish},
                           {0.45f, 0.11f, hub},   {0.45f, 0.0f, hub}};
  const float tau = glm::two_pi<float>();
  Mesh m("Wheel");
  for (std::size_t k = 0; k + 1 < sizeof(profile) / sizeof(profile[0]); ++k) {
    const Point &p0 = profile[k], &p1 = profile[k + 1];
    // Outward in the profile's plane: the stretch turned a quarter round.
    const glm::vec2 n = glm::normalize(glm::vec2(-(p1.r - p0.r), p1.x - p0.x));
    for (int i = 0; i < segments; ++i) {
      const float a0 = tau * static_cast<float>(i) / static_cast<float>(segments);
      const float a1 = tau * static_cast<float>(i + 1) / static_cast<float>(segments);
      const auto at = [](const Point& p, float a) { return glm::vec3(p.x, p.r * std::cos(a), p.r * std::sin(a)); };
      const auto normal = [&](float a) { return glm::vec3(n.x, n.y * std::cos(a), n.y * std::sin(a)); };
      const glm::vec2 uv0(static_cast<float>(i) / static_cast<float>(segments), 0.0f);
      const glm::vec2 uv1(static_cast<float>(i + 1) / static_cast<float>(segments), 1.0f);
      const Vertex a = V(at(p0, a0), normal(a0), uv0, p1.colour), b = V(at(p0, a1), normal(a1), uv0, p1.colour);
      const Vertex c = V(at(p1, a1), normal(a1), uv1, p1.colour), d = V(at(p1, a0), normal(a0), uv1, p1.colour);
      if (p0.r < 1e-4f)
        m.AddTriangle(a, c, d);
      else if (p1.r < 1e-4f)
        m.AddTriangle(a, b, c);
      else
        m.AddQuad(a, b, c, d);
    }
  }
  m.Changed();
  return m;
}

Mesh Primitives::CarBody() {
  const Mesh box = Box();
  const Mesh ramp = Ramp();
  const glm::vec4 glass(0.15f, 0.18f, 0.22f, 1.0f);
  const glm::vec4 lamp(1.0f, 0.95f, 0.7f, 1.0f);
  const glm::vec4 tail(0.8f, 0.08f, 0.05f, 1.0f);
  const glm::vec4 trim(0.12f, 0.12f, 0.13f, 1.0f); // bumpers, wheel arches, mirrors: not painted
  // A wedge turned half round, so its high edge faces backwards.
  const glm::mat4 backwards = glm::rotate(glm::mat4(1.0f), glm::pi<float>(), glm::vec3(0, 1, 0));
  Mesh m("CarBody");
  // Lower body over the whole footprint, a bonnet that falls towards the nose, the cabin set
  // back between a raked windscreen and rear window, side windows just proud of it.
  m.Append(box, Place({0.0f, -0.235f, 0.0f}, {1.0f, 0.53f, 0.96f}));
  m.Append(ramp, Place({0.0f, 0.05f, 0.35f}, {0.98f, 0.04f, 0.26f}) * backwards);
  m.Append(box, Place({0.0f, 0.3f, -0.1f}, {0.84f, 0.4f, 0.4f}));
  m.Append(ramp, Place({0.0f, 0.265f, 0.16f}, {0.84f, 0.47f, 0.12f}) * backwards, glass);
  m.Append(ramp, Place({0.0f, 0.265f, -0.36f}, {0.84f, 0.47f, 0.12f}), glass);
  m.Append(box, Place({0.0f, 0.32f, -0.1f}, {0.86f, 0.24f, 0.34f}), glass);
  // Bumpers, wheel arches over both axles, mirrors at the foot of the windscreen.
  for (float z : {-0.49f, 0.49f}) m.Append(box, Place({0.0f, -0.36f, z}, {1.0f, 0.14f, 0.04f}), trim);
  for (float z : {-0.3f, 0.31f}) m.Append(box, Place({0.0f, -0.36f, z}, {1.01f, 0.24f, 0.2f}), trim);
  for (float x : {-0.465f, 0.465f}) m.Append(box, Place({x, 0.12f, 0.1f}, {0.08f, 0.06f, 0.04f}), trim);
  for (float x : {-0.35f, 0.35f}) {
    m.Append(box, Place({x, -0.12f, 0.49f}, {0.2f, 0.1f, 0.03f}), lamp);
    m.Append(box, Place({x, -0.12f, -0.49f}, {0.2f, 0.1f, 0.03f}), tail);
  }
  return m;
}

Mesh Primitives::Building(int floors) {
  const Mesh box = Box();
  floors = floors < 1 ? 1 : floors;
  const glm::vec4 glass(0.35f, 0.45f, 0.55f, 1.0f);
  Mesh m("Building");
  m.Append(box, glm::mat4(1.0f));
  const float storey = 1.0f / static_cast<float>(floors);
  for (int f = 0; f < floors; ++f) {
    const float y = -0.5f + storey * (static_cast<float>(f) + 0.55f);
    // A band of windows round the block on every floor, just outside the walls.
    m.Append(box, Place({0.0f, y, 0.0f}, {1.01f, storey * 0.45f, 0.9f}), glass);
    m.Append(box, Place({0.0f, y, 0.0f}, {0.9f, storey * 0.45f, 1.01f}), glass);
  }
  return m;
}

} // namespace render
