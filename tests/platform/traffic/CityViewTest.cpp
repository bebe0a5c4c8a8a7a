// The city's look: renderers for the ground, every road and every building of the layout, all
// under the city's object, and not one collider more than the city builds without a view.

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/City.h"
#include "platform/traffic/CityTextures.h"
#include "platform/traffic/CityView.h"
#include "platform/traffic/StreetProps.h"
#include "support/PlatformEngine.h"

namespace {

std::size_t Count(const engine::Object& root, bool renderers) {
  return renderers ? root.GetComponentsInChildren<render::MeshRenderer>(true).size()
                   : root.GetComponentsInChildren<physics::Collider>(true).size();
}

TEST(CityView, DrawsGroundRoadsAndEveryBuildingWithoutColliders) {
  engine::Log::SetEchoLevel(engine::LogLevel::Warning);
  testsupport::PlatformEngine run;
  engine::Object* object = run->CreateObject("City");
  auto* city = object->AddComponent<traffic::City>();
  run.Step(1);
  const std::size_t colliders = Count(*object, false);
  ASSERT_GT(colliders, 0u);
  EXPECT_EQ(Count(*object, true), 0u);

  auto* view = object->AddComponent<traffic::CityView>();
  run.Step(2);
  const auto& layout = city->Layout();
  EXPECT_EQ(view->BuildingCount(), layout.BuildingCount());
  EXPECT_EQ(view->RoadCount(), layout.columns.size() + layout.rows.size());
  // The grass round the city; per square of 2 x 2 blocks its asphalt, paving and paint (and
  // grass where it has some), a mesh of its buildings and one of their shadows' boxes; the ramps.
  const std::size_t squares = static_cast<std::size_t>(((layout.BlocksX() + 1) / 2) * ((layout.BlocksZ() + 1) / 2));
  EXPECT_GE(view->PartCount(), 1 + 3 * squares + layout.ramps.size());
  EXPECT_LE(view->PartCount(), 1 + 6 * squares + layout.ramps.size());
  // The buildings' shadows come from the boxes alone: drawn, the detailed mesh casts none.
  std::size_t houses = 0, shadows = 0;
  for (auto* r : object->GetComponentsInChildren<render::MeshRenderer>(true)) {
    const std::string& name = r->GetObject().Name();
    if (name == "Building View") {
      ++houses;
      EXPECT_FALSE(r->castShadows);
      EXPECT_FALSE(r->shadowsOnly);
    } else if (name == "Building Shadow") {
      ++shadows;
      EXPECT_TRUE(r->castShadows && r->shadowsOnly);
      ASSERT_TRUE(r->GetMesh());
      EXPECT_GT(r->GetMesh()->TriangleCount(), 0u);
    }
  }
  EXPECT_GT(houses, 0u);
  EXPECT_EQ(shadows, houses);
  EXPECT_EQ(Count(*object, true), view->PartCount());
  EXPECT_EQ(Count(*object, false), colliders);
  // Nothing draws headless: no picture is painted or named.
  for (auto* r : object->GetComponentsInChildren<render::MeshRenderer>(true)) EXPECT_EQ(r->texture, "");

  // The view follows the city when it is built again.
  city->LoadLayout(city->LayoutPath());
  run.Step(2);
  EXPECT_EQ(Count(*object, true), view->PartCount());
  EXPECT_EQ(Count(*object, false), colliders);
}

TEST(CityView, MeshesMadeAheadAreTheOnesARebuildMakes) {
  // A view created next to a ready city makes its ground and building meshes on a thread while
  // the scene's other objects start; what it draws must be what a rebuild in place makes.
  engine::Log::SetEchoLevel(engine::LogLevel::Warning);
  testsupport::PlatformEngine run;
  engine::Object* object = run->CreateObject("City");
  object->AddComponent<traffic::City>();
  run.Step(1);
  auto* view = object->AddComponent<traffic::CityView>();
  run.Step(1);
  struct Part {
    std::string name;
    bool castShadows, shadowsOnly;
    std::shared_ptr<render::Mesh> mesh;
  };
  const auto parts = [&] {
    std::vector<Part> out;
    for (auto* r : object->GetComponentsInChildren<render::MeshRenderer>(true))
      if (r->GetObject().Name() == "Street View" || r->GetObject().Name().rfind("Building", 0) == 0)
        out.push_back({r->GetObject().Name(), r->castShadows, r->shadowsOnly, r->GetMesh()});
    return out;
  };
  const std::vector<Part> ahead = parts();
  ASSERT_GT(ahead.size(), 3u);
  const std::size_t buildings = view->BuildingCount();
  view->Rebuild();
  run.Step(1); // the first renderers go
  const std::vector<Part> now = parts();
  EXPECT_EQ(view->BuildingCount(), buildings);
  ASSERT_EQ(now.size(), ahead.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    SCOPED_TRACE(now[i].name + " " + std::to_string(i));
    EXPECT_EQ(ahead[i].name, now[i].name);
    EXPECT_EQ(ahead[i].castShadows, now[i].castShadows);
    EXPECT_EQ(ahead[i].shadowsOnly, now[i].shadowsOnly);
    ASSERT_TRUE(ahead[i].mesh && now[i].mesh);
    EXPECT_NE(ahead[i].mesh, now[i].mesh);
    EXPECT_EQ(ahead[i].mesh->Indices(), now[i].mesh->Indices());
    ASSERT_EQ(ahead[i].mesh->Vertices().size(), now[i].mesh->Vertices().size());
    for (std::size_t v = 0; v < now[i].mesh->Vertices().size(); v += 7) {
      EXPECT_EQ(ahead[i].mesh->Vertices()[v].position, now[i].mesh->Vertices()[v].position);
      EXPECT_EQ(ahead[i].mesh->Vertices()[v].uv, now[i].mesh->Vertices()[v].uv);
    }
    EXPECT_EQ(ahead[i].mesh->BoundsMin(), now[i].mesh->BoundsMin());
    EXPECT_EQ(ahead[i].mesh->BoundsMax(), now[i].mesh->BoundsMax());
  }
}

// The facade atlas: every style's two rows inside the picture, none on another, the roof row
// above them all; whole bays across, floors and bays of a sensible size.
TEST(CityTextures, FacadeRowsDoNotOverlap) {
  using traffic::CityTextures;
  std::vector<glm::vec2> rows{CityTextures::RoofRow()};
  for (int s = 0; s < CityTextures::kStyles; ++s) {
    rows.push_back(CityTextures::FacadeRow(s, false));
    rows.push_back(CityTextures::FacadeRow(s, true));
    EXPECT_GT(CityTextures::FloorHeight(s), 2.5f);
    EXPECT_GT(CityTextures::BayWidth(s), 2.0f);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_GE(rows[i].x, 0.0f);
    EXPECT_LE(rows[i].y, 1.0f);
    EXPECT_LT(rows[i].x, rows[i].y);
    for (std::size_t k = 0; k < i; ++k) EXPECT_TRUE(rows[i].y <= rows[k].x || rows[k].y <= rows[i].x) << i << " " << k;
  }
  // A style out of range reads as the nearest one rather than outside the picture.
  EXPECT_EQ(CityTextures::FacadeRow(99, true), CityTextures::FacadeRow(CityTextures::kStyles - 1, true));
}

// Street furniture stands on the ground at its foot, and a parked car fits the strip between
// the lane and the kerb (2.5 m on the default city's roads) with its nose along +z.
TEST(StreetProps, StandOnTheGroundAndCarsFitTheKerbStrip) {
  using Kind = traffic::StreetProps::Kind;
  for (int k = 0; k < static_cast<int>(Kind::Count); ++k) {
    const auto& mesh = traffic::StreetProps::Get(static_cast<Kind>(k));
    ASSERT_TRUE(mesh) << k;
    EXPECT_GT(mesh->TriangleCount(), 0u) << k;
    EXPECT_NEAR(mesh->BoundsMin().y, 0.0f, 0.05f) << k;
  }
  const auto& car = traffic::StreetProps::Get(Kind::ParkedCar, traffic::StreetProps::kPaints - 1);
  EXPECT_LT(car->BoundsMax().x - car->BoundsMin().x, 2.0f);
  EXPECT_GT(car->BoundsMax().z - car->BoundsMin().z, 3.8f);
  EXPECT_NE(car.get(), traffic::StreetProps::Get(Kind::ParkedCar, 0).get()); // a mesh per paint
  // The parked cars are the game's lofted bodies in their paint: every shape stands on its
  // wheels within the strip, and a body is more than a few boxes yet stays cheap to draw.
  for (int paint = 0; paint < traffic::StreetProps::kPaints; ++paint) {
    const auto& parked = traffic::StreetProps::Get(Kind::ParkedCar, paint);
    SCOPED_TRACE(paint);
    EXPECT_NEAR(parked->BoundsMin().y, 0.0f, 0.05f);
    EXPECT_LT(parked->BoundsMax().x - parked->BoundsMin().x, 2.0f);
    EXPECT_GT(parked->TriangleCount(), 300u);
    EXPECT_LT(parked->TriangleCount(), 2500u);
  }
  EXPECT_GT(traffic::StreetProps::Get(Kind::ParkedCar, 3)->BoundsMax().y, 1.7f); // the SUV's tall roof
  // Further off the same car is a handful of boxes.
  EXPECT_LT(traffic::StreetProps::Get(Kind::ParkedCarFar, 3)->TriangleCount() * 3, traffic::StreetProps::Get(Kind::ParkedCar, 3)->TriangleCount());
  EXPECT_GT(traffic::StreetProps::Get(Kind::Lamp)->BoundsMax().z, 1.5f);     // the arm over the road
  // The lamps and traffic lights of blocks further off: as tall, no bigger, a quarter of the
  // triangles fewer at least.
  for (Kind near : {Kind::Lamp, Kind::LightGo, Kind::LightStop, Kind::ParkedCar}) {
    const auto& n = traffic::StreetProps::Get(near);
    const auto& f = traffic::StreetProps::Get(traffic::StreetProps::Far(near));
    SCOPED_TRACE(static_cast<int>(near));
    EXPECT_NE(n.get(), f.get());
    EXPECT_LT(f->TriangleCount() * 4, n->TriangleCount() * 3);
    if (near == Kind::ParkedCar) continue;
    EXPECT_NEAR(f->BoundsMax().y, n->BoundsMax().y, 0.02f);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_LE(f->BoundsMax()[axis], n->BoundsMax()[axis] + 0.02f) << axis;
      EXPECT_GE(f->BoundsMin()[axis], n->BoundsMin()[axis] - 0.02f) << axis;
    }
  }
  EXPECT_EQ(traffic::StreetProps::Far(Kind::Tree), Kind::Tree);
}

} // namespace
