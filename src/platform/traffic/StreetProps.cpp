#include "platform/traffic/StreetProps.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <glm/geometric.hpp>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "platform/render/CarMeshBuilder.h"
#include "platform/render/CarShape.h"
#include "platform/render/Primitives.h"

namespace traffic {
namespace {

using glm::vec3;
using glm::vec4;

glm::mat4 Place(vec3 at, vec3 size) { return glm::scale(glm::translate(glm::mat4(1.0f), at), size); }

render::Mesh Open(const render::Mesh& tube);

// Parts shared by the builders below: a unit box, a six- and a ten-sided tube, a low sphere.
struct Parts {
  render::Mesh box = render::Primitives::Box();
  render::Mesh tube6 = render::Primitives::Cylinder(6);
  render::Mesh tube10 = render::Primitives::Cylinder(10);
  render::Mesh post = Open(render::Primitives::Cylinder(4)); // a four-sided pole, its ends left out
  render::Mesh ball = render::Primitives::Sphere(3, 6);
};

const Parts& Shared() {
  static const Parts parts;
  return parts;
}

const vec3 kUp{0, 1, 0}, kDown{0, -1, 0}, kBack{0, 0, -1}, kFront{0, 0, 1};

// A part without the faces that point along any of `hidden`: those another part or the ground
// covers, which would cost the driver their triangles and give no pixel.
render::Mesh Without(const render::Mesh& part, std::initializer_list<vec3> hidden) {
  render::Mesh m(part.Name());
  const auto& v = part.Vertices();
  const auto& idx = part.Indices();
  std::vector<std::uint32_t> kept(v.size(), UINT32_MAX);
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    const vec3 n = v[idx[i]].normal;
    if (std::any_of(hidden.begin(), hidden.end(), [&](const vec3& h) { return glm::dot(n, h) > 0.99f; })) continue;
    for (std::size_t k = i; k < i + 3; ++k) {
      if (kept[idx[k]] == UINT32_MAX) {
        kept[idx[k]] = static_cast<std::uint32_t>(m.Vertices().size());
        m.Vertices().push_back(v[idx[k]]);
      }
      m.Indices().push_back(kept[idx[k]]);
    }
  }
  m.Changed();
  return m;
}

render::Mesh Open(const render::Mesh& tube) { return Without(tube, {kUp, kDown}); }

// The lamp of a block further off: a four-sided pole, the lens only the face it shows.
render::Mesh LampFar() {
  const Parts& p = Shared();
  render::Mesh m("StreetLampFar");
  const vec4 metal{0.22f, 0.23f, 0.25f, 1.0f};
  m.Append(Without(p.box, {kDown}), Place({0, 0.25f, 0}, {0.30f, 0.5f, 0.30f}), metal * 0.8f);
  m.Append(p.post, Place({0, 3.0f, 0}, {0.16f, 6.0f, 0.16f}), metal);
  m.Append(Without(p.box, {kBack, kFront}), Place({0, 5.92f, 0.8f}, {0.08f, 0.08f, 1.6f}), metal);
  m.Append(p.box, Place({0, 5.86f, 1.55f}, {0.36f, 0.14f, 0.75f}), metal * 0.9f);
  m.Append(Without(p.box, {kUp, kFront, kBack, {1, 0, 0}, {-1, 0, 0}}), Place({0, 5.78f, 1.55f}, {0.28f, 0.03f, 0.6f}),
           vec4(1.0f, 0.96f, 0.82f, 1.0f));
  return m;
}

render::Mesh Lamp() {
  const Parts& p = Shared();
  render::Mesh m("StreetLamp");
  const vec4 metal{0.22f, 0.23f, 0.25f, 1.0f};
  // The foot on the ground, the pole's in the foot, the arm's ends in the pole and the head,
  // the lens's top in the head: those faces are left out.
  m.Append(Without(p.box, {kDown}), Place({0, 0.25f, 0}, {0.30f, 0.5f, 0.30f}), metal * 0.8f);
  m.Append(Without(p.tube6, {kDown}), Place({0, 3.0f, 0}, {0.16f, 6.0f, 0.16f}), metal);
  m.Append(Without(p.box, {kBack, kFront}), Place({0, 5.92f, 0.8f}, {0.08f, 0.08f, 1.6f}), metal);
  m.Append(p.box, Place({0, 5.86f, 1.55f}, {0.36f, 0.14f, 0.75f}), metal * 0.9f);
  m.Append(Without(p.box, {kUp}), Place({0, 5.78f, 1.55f}, {0.28f, 0.03f, 0.6f}), vec4(1.0f, 0.96f, 0.82f, 1.0f));
  return m;
}

render::Mesh Tree() {
  const Parts& p = Shared();
  render::Mesh m("Tree");
  // The trunk's ends are in the ground and in the crown.
  m.Append(Without(p.tube6, {kUp, kDown}), Place({0, 1.3f, 0}, {0.32f, 2.6f, 0.32f}), vec4(0.38f, 0.27f, 0.17f, 1.0f));
  m.Append(p.ball, Place({0, 3.8f, 0}, {3.4f, 3.0f, 3.4f}), vec4(0.28f, 0.47f, 0.19f, 1.0f));
  m.Append(p.ball, Place({0.4f, 5.0f, -0.3f}, {2.4f, 2.2f, 2.4f}), vec4(0.36f, 0.56f, 0.23f, 1.0f));
  return m;
}

glm::vec3 LensPosition(int index) { return {0.0f, 3.32f - 0.31f * static_cast<float>(index), 0.245f}; }

// A traffic light showing green (`go`) or red: its lit lens over-bright, so it reads as a lamp
// in the shade as well as in the sun.
render::Mesh TrafficLight(bool go) {
  const Parts& p = Shared();
  render::Mesh m("TrafficLight");
  const vec4 metal{0.20f, 0.21f, 0.22f, 1.0f};
  // The pole's ends are in the ground and in the housing, the backs of the lenses and visors
  // against its front.
  m.Append(Without(p.tube6, {kUp, kDown}), Place({0, 1.75f, 0}, {0.14f, 3.5f, 0.14f}), metal);
  m.Append(p.box, Place({0, 3.0f, 0.1f}, {0.36f, 1.02f, 0.26f}), vec4(0.10f, 0.10f, 0.11f, 1.0f));
  // Unlit lenses, with a visor above each.
  const std::array<vec4, 3> dark = {vec4(0.30f, 0.06f, 0.05f, 1), vec4(0.30f, 0.22f, 0.05f, 1), vec4(0.05f, 0.22f, 0.08f, 1)};
  for (int i = 0; i < 3; ++i) {
    const vec3 at = LensPosition(i);
    const bool lit = i == (go ? 2 : 0);
    const vec4 glow = go ? vec4(0.5f, 2.6f, 1.0f, 1.0f) : vec4(2.8f, 0.45f, 0.3f, 1.0f);
    m.Append(Without(p.box, {kBack}), Place(at - vec3(0, 0, 0.01f), {0.2f, 0.2f, 0.02f}), lit ? glow : dark[static_cast<std::size_t>(i)]);
    m.Append(Without(p.box, {kBack}), Place(at + vec3(0, 0.13f, 0.06f), {0.24f, 0.03f, 0.14f}), vec4(0.08f, 0.08f, 0.09f, 1.0f));
  }
  return m;
}

// The traffic light of a block further off: a four-sided pole, the housing and the lenses'
// faces; the visors, thinner than a pixel there, left out.
render::Mesh TrafficLightFar(bool go) {
  const Parts& p = Shared();
  render::Mesh m("TrafficLightFar");
  const vec4 metal{0.20f, 0.21f, 0.22f, 1.0f};
  m.Append(p.post, Place({0, 1.75f, 0}, {0.14f, 3.5f, 0.14f}), metal);
  m.Append(p.box, Place({0, 3.0f, 0.1f}, {0.36f, 1.02f, 0.26f}), vec4(0.10f, 0.10f, 0.11f, 1.0f));
  const std::array<vec4, 3> dark = {vec4(0.30f, 0.06f, 0.05f, 1), vec4(0.30f, 0.22f, 0.05f, 1), vec4(0.05f, 0.22f, 0.08f, 1)};
  const render::Mesh face = Without(p.box, {kUp, kDown, kBack, {1, 0, 0}, {-1, 0, 0}});
  for (int i = 0; i < 3; ++i) {
    const bool lit = i == (go ? 2 : 0);
    const vec4 glow = go ? vec4(0.5f, 2.6f, 1.0f, 1.0f) : vec4(2.8f, 0.45f, 0.3f, 1.0f);
    m.Append(face, Place(LensPosition(i) - vec3(0, 0, 0.01f), {0.2f, 0.2f, 0.02f}), lit ? glow : dark[static_cast<std::size_t>(i)]);
  }
  return m;
}

render::Mesh Bench() {
  const Parts& p = Shared();
  render::Mesh m("Bench");
  const vec4 wood{0.56f, 0.37f, 0.21f, 1.0f}, metal{0.18f, 0.19f, 0.20f, 1.0f};
  m.Append(p.box, Place({0, 0.45f, 0}, {1.8f, 0.06f, 0.46f}), wood);
  m.Append(p.box, Place({0, 0.74f, -0.22f}, {1.8f, 0.36f, 0.05f}), wood * 0.92f);
  for (float x : {-0.8f, 0.8f}) m.Append(Without(p.box, {kDown}), Place({x, 0.3f, -0.05f}, {0.06f, 0.6f, 0.5f}), metal);
  return m;
}

render::Mesh Bin() {
  const Parts& p = Shared();
  render::Mesh m("Bin");
  // The bin's ends are on the ground and under the lid, which sits on it.
  m.Append(Without(p.tube10, {kUp, kDown}), Place({0, 0.45f, 0}, {0.5f, 0.9f, 0.5f}), vec4(0.20f, 0.32f, 0.25f, 1.0f));
  m.Append(Without(p.tube10, {kDown}), Place({0, 0.93f, 0}, {0.56f, 0.06f, 0.56f}), vec4(0.14f, 0.20f, 0.16f, 1.0f));
  return m;
}

const vec4 kPaintList[StreetProps::kPaints] = {{0.75f, 0.08f, 0.07f, 1}, {0.92f, 0.92f, 0.90f, 1}, {0.62f, 0.64f, 0.67f, 1},
                                               {0.08f, 0.08f, 0.09f, 1}, {0.10f, 0.22f, 0.55f, 1}, {0.90f, 0.72f, 0.10f, 1},
                                               {0.12f, 0.38f, 0.22f, 1}, {0.85f, 0.40f, 0.08f, 1}, {0.35f, 0.55f, 0.75f, 1}};

// A parked car as boxes, for blocks further off: painted body, bonnet and roof; glass, wheels,
// bumpers and lights. The faces that lie on another box or under the body are left out, and a
// lamp is its lens alone.
render::Mesh ParkedCarBoxes(int paint) {
  const Parts& p = Shared();
  render::Mesh m("ParkedCarFar");
  const vec4 c = kPaintList[paint % StreetProps::kPaints];
  const render::Mesh onTop = Without(p.box, {kDown});
  m.Append(onTop, Place({0, 0.62f, 0}, {1.80f, 0.56f, 4.20f}), c);
  m.Append(onTop, Place({0, 0.93f, 1.35f}, {1.70f, 0.08f, 1.30f}), c * 0.96f);
  m.Append(onTop, Place({0, 1.42f, -0.25f}, {1.48f, 0.07f, 1.80f}), c);
  m.Append(onTop, Place({0, 1.16f, -0.25f}, {1.56f, 0.48f, 2.0f}), vec4(0.13f, 0.16f, 0.21f, 1.0f));
  // Turned to lie along x, the tube's +y end faces -x: a left wheel's inner face is its -y end.
  const glm::mat4 axle = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), vec3(0, 0, 1));
  for (float x : {-0.8f, 0.8f})
    for (float z : {-1.35f, 1.35f})
      m.Append(Without(p.tube6, {x < 0.0f ? kDown : kUp}), Place({x, 0.34f, z}, {0.26f, 0.68f, 0.68f}) * axle,
               vec4(0.07f, 0.07f, 0.08f, 1.0f));
  const vec3 kSide{1, 0, 0};
  for (float x : {-0.62f, 0.62f}) {
    m.Append(Without(p.box, {kUp, kDown, kSide, -kSide, kBack}), Place({x, 0.74f, 2.11f}, {0.36f, 0.13f, 0.04f}),
             vec4(0.95f, 0.94f, 0.86f, 1.0f));
    m.Append(Without(p.box, {kUp, kDown, kSide, -kSide, kFront}), Place({x, 0.76f, -2.11f}, {0.36f, 0.12f, 0.04f}),
             vec4(0.70f, 0.06f, 0.05f, 1.0f));
  }
  return m;
}

// The body each paint's parked car has: the game's own cars' shapes, so the kerbs show the
// same models the traffic drives.
const char* const kShapeList[StreetProps::kPaints] = {"Saloon", "Hatch", "Coupe", "SUV", "Saloon",
                                                      "Hatch", "Pickup", "Coupe", "Saloon"};

// A parked car: the body the car mesh builder lofts at medium detail (closed dark cabin, lamps),
// its paint in the vertex colours, on four plain wheels (tyre and rim).
render::Mesh ParkedCar(int paint) {
  const Parts& p = Shared();
  const int i = paint % StreetProps::kPaints;
  const render::CarShape shape = render::CarShape::Load(kShapeList[i]);
  render::Mesh body = render::CarMeshBuilder::Build(shape, render::CarMeshBuilder::Part::BodyMedium);
  // White is where the builder leaves the paint to the material; here it is the car's colour.
  for (render::Vertex& v : body.Vertices())
    if (v.color == vec4(1.0f)) v.color = kPaintList[i];
  render::Mesh m("ParkedCar");
  m.Append(body, glm::mat4(1.0f));
  const glm::mat4 axle = glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), vec3(0, 0, 1));
  const float r = shape.wheelRadius, x = shape.width * 0.5f - 0.14f;
  for (float side : {-1.0f, 1.0f})
    for (float z : {shape.axleFront, shape.axleRear}) {
      m.Append(p.tube10, Place({side * x, shape.wheelHeight, z}, {0.24f, 2.0f * r, 2.0f * r}) * axle, vec4(0.07f, 0.07f, 0.08f, 1.0f));
      m.Append(p.tube6, Place({side * (x + 0.01f), shape.wheelHeight, z}, {0.24f, 1.2f * r, 1.2f * r}) * axle,
               vec4(0.62f, 0.63f, 0.65f, 1.0f));
    }
  return m;
}

} // namespace

render::Mesh StreetProps::Make(Kind kind, int paint) {
  switch (kind) {
  case Kind::Lamp:
    return Lamp();
  case Kind::Tree:
    return Tree();
  case Kind::LightGo:
    return TrafficLight(true);
  case Kind::LightStop:
    return TrafficLight(false);
  case Kind::Bench:
    return Bench();
  case Kind::Bin:
    return Bin();
  case Kind::LampFar:
    return LampFar();
  case Kind::LightGoFar:
    return TrafficLightFar(true);
  case Kind::LightStopFar:
    return TrafficLightFar(false);
  case Kind::ParkedCarFar:
    return ParkedCarBoxes(paint);
  default:
    return ParkedCar(paint);
  }
}

StreetProps::Kind StreetProps::Far(Kind kind) {
  switch (kind) {
  case Kind::Lamp:
    return Kind::LampFar;
  case Kind::LightGo:
    return Kind::LightGoFar;
  case Kind::LightStop:
    return Kind::LightStopFar;
  case Kind::ParkedCar:
    return Kind::ParkedCarFar;
  default:
    return kind;
  }
}

const std::shared_ptr<render::Mesh>& StreetProps::Get(Kind kind, int paint) {
  // One slot per kind, then the two parked cars' per paint.
  constexpr int kSlots = static_cast<int>(Kind::Count) + 2 * kPaints;
  static std::array<std::shared_ptr<render::Mesh>, kSlots> meshes;
  const int k = static_cast<int>(kind);
  const int p = std::clamp(paint, 0, kPaints - 1);
  const int slot = kind == Kind::ParkedCar ? static_cast<int>(Kind::Count) + p
                   : kind == Kind::ParkedCarFar ? static_cast<int>(Kind::Count) + kPaints + p
                                                : k;
  auto& mesh = meshes[static_cast<std::size_t>(slot)];
  if (!mesh) {
    mesh = std::make_shared<render::Mesh>(Make(kind, paint));
    mesh->Changed();
    mesh->SetRemake([kind, paint] { return Make(kind, paint); }); // only the GL keeps the vertices
  }
  return mesh;
}

} // namespace traffic
