// The city's look: renderers for the ground, every road and every building of the layout, all
// under the city's object, and not one collider more than the city builds without a view.

#include <gtest/gtest.h>

#include <cstddef>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/City.h"
#include "platform/traffic/CityView.h"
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
  // The grass, one street mesh per block, buildings, ramps.
  const std::size_t blocks = static_cast<std::size_t>(layout.BlocksX() * layout.BlocksZ());
  EXPECT_EQ(view->PartCount(), 1 + blocks + layout.BuildingCount() + layout.ramps.size());
  EXPECT_EQ(Count(*object, true), view->PartCount());
  EXPECT_EQ(Count(*object, false), colliders);

  // The view follows the city when it is built again.
  city->LoadLayout(city->LayoutPath());
  run.Step(2);
  EXPECT_EQ(Count(*object, true), view->PartCount());
  EXPECT_EQ(Count(*object, false), colliders);
}

} // namespace
