/*
 * Turns a CityLayout into a road graph and static colliders parented to the city's object.
 * LoadLayout and SetLayout both store a layout and then run Build, which replaces the graph,
 * raises the build count and destroys the earlier parts before making new ones. The parts are
 * remembered in parts_, so that a rebuild or the end of the city can remove them.
 */
#include "platform/traffic/City.h"

#include <utility>

#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CompoundCollider.h"
#include "platform/physics/MeshCollider.h"

namespace traffic {
namespace {

constexpr float kGroundMargin = 40;  // ground beyond the outer roads
constexpr float kWallHeight = 4;
constexpr float kWallThickness = 2;

// The heading turns about +y, so 90 degrees carries +z onto +x, the same convention as
// CityLayout::RampCorners.
engine::Object* Part(engine::Engine& e, engine::Object& parent, const std::string& name, const char* tag,
                     const glm::vec3& position, float headingDegrees = 0) {
  engine::Object* o = e.CreateObject(name, parent.GetScene());
  o->SetTag(tag);
  o->GetTransform().SetParent(&parent.GetTransform(), false);
  o->GetTransform().SetPositionAndRotation(position, glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0)));
  return o;
}

} // namespace

void City::Describe(engine::TypeBuilder<City>& t) {
  t.Field("layout", &City::layoutPath_).Field("colliders", &City::colliders_);
}

void City::OnCreated() {
  // Build sets ready_, so a layout handed over before this call is kept and not replaced by the
  // one at layoutPath_.
  if (!ready_) LoadLayout(layoutPath_);
}

void City::OnDestroyed() { ClearColliders(); }

City* City::Find(const engine::Engine& engine) { return engine.FindComponent<City>(true); }

// Ends with a usable city even for a bad path, because CityLayout::Load then returns a generated
// one. layoutPath_ still keeps the path asked for.
void City::LoadLayout(const std::string& resourcePath) {
  layoutPath_ = resourcePath;
  layout_ = CityLayout::Load(resourcePath);
  Build();
}

void City::SetLayout(CityLayout layout) {
  layout_ = std::move(layout);
  Build();
}

void City::ClearColliders() {
  for (auto& part : parts_)
    if (engine::Object* o = part.Get()) GetEngine().Destroy(o);
  parts_.clear();
}

void City::Build() {
  graph_ = RoadGraph(layout_);
  ready_ = true;
  ++builds_;
  // Runs before the colliders_ test, so a rebuild with colliders switched off also removes the
  // parts of the build before.
  ClearColliders();
  if (!colliders_) return;
  engine::Engine& e = GetEngine();
  engine::Object& self = GetObject();
  const CityLayout::Rect bounds = layout_.Bounds();
  const glm::vec2 centre = bounds.Center();
  const glm::vec2 size = bounds.Size();

  // Ground: one thick slab with its top at y = 0.
  engine::Object* ground = Part(e, self, "Ground", kGroundTag, {centre.x, -1.0f, centre.y});
  // The margin is added on both sides: a city 612 m wide gets a slab of 612 + 2 * 40 = 692 m.
  ground->AddComponent<physics::BoxCollider>()->SetSize({size.x + 2 * kGroundMargin, 2.0f, size.y + 2 * kGroundMargin});
  parts_.emplace_back(ground);

  // Walls just outside the outer roads keep cars in the city.
  const float wx = size.x * 0.5f + kWallThickness * 0.5f, wz = size.y * 0.5f + kWallThickness * 0.5f;
  // Each wall's inner face lies on the edge of the bounds: for a 612 m width the centre is at 306
  // + 1 = 307 m. West and east run one thickness further at both ends, which closes the corners.
  const struct {
    const char* name;
    glm::vec2 at;
    glm::vec3 size;
  } walls[] = {
      {"Wall West", {centre.x - wx, centre.y}, {kWallThickness, kWallHeight, size.y + 2 * kWallThickness}},
      {"Wall East", {centre.x + wx, centre.y}, {kWallThickness, kWallHeight, size.y + 2 * kWallThickness}},
      {"Wall South", {centre.x, centre.y - wz}, {size.x, kWallHeight, kWallThickness}},
      {"Wall North", {centre.x, centre.y + wz}, {size.x, kWallHeight, kWallThickness}},
  };
  for (const auto& w : walls) {
    engine::Object* o = Part(e, self, w.name, kWallTag, {w.at.x, kWallHeight * 0.5f, w.at.y});
    o->AddComponent<physics::BoxCollider>()->SetSize(w.size);
    parts_.emplace_back(o);
  }

  // One compound per block: a single broadphase entry however many buildings it holds.
  for (const CityLayout::Block& b : layout_.blocks) {
    if (b.buildings.empty()) continue;
    const glm::vec2 c = layout_.BlockBounds(b.column, b.row).Center();
    engine::Object* o = Part(e, self, "Block " + std::to_string(b.column) + "," + std::to_string(b.row), kBuildingTag,
                             {c.x, 0.0f, c.y});
    std::vector<physics::ColliderPart> parts;
    for (const CityLayout::Building& g : b.buildings) {
      physics::ColliderPart p;
      p.shape = physics::PartShape::Box;
      // Part centres are relative to the block's object: a building at x = 30 in a block centred
      // on 24 gets 6. Half the height as y stands it on the ground.
      p.center = {g.x - c.x, g.height * 0.5f, g.z - c.y};
      p.size = {g.width, g.height, g.depth};
      parts.push_back(p);
    }
    o->AddComponent<physics::CompoundCollider>()->SetParts(std::move(parts));
    parts_.emplace_back(o);
  }

  // Ramps: a wedge rising along the ramp's heading, with a back wall and sides.
  int n = 0;
  for (const CityLayout::Ramp& r : layout_.ramps) {
    engine::Object* o = Part(e, self, "Ramp " + std::to_string(n++), kRampTag, {r.x, 0.0f, r.z}, r.heading);
    const float hw = r.width * 0.5f, hl = r.length * 0.5f;
    // Corners 0 to 3 lie on the ground, 4 and 5 are the raised edge at +z. Triangles wind
    // counter-clockwise seen from outside; there is no underside, as the wedge rests on the
    // ground.
    std::vector<glm::vec3> v = {{-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}, {hw, r.height, hl}, {-hw, r.height, hl}};
    std::vector<int> t = {0, 5, 4, 0, 4, 1, // slope
                          3, 2, 4, 3, 4, 5, // back wall
                          0, 3, 5,          // left side
                          1, 4, 2};         // right side
    o->AddComponent<physics::MeshCollider>()->SetMesh(std::move(v), std::move(t));
    parts_.emplace_back(o);
  }
  engine::Log::Debug("city built: " + std::to_string(layout_.BlocksX()) + "x" + std::to_string(layout_.BlocksZ()) +
                     " blocks, " + std::to_string(layout_.BuildingCount()) + " buildings, " +
                     std::to_string(graph_.Lanes().size()) + " lanes");
}

} // namespace traffic
