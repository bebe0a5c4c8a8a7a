// The minimap: its roads picture north up (roads, buildings, plain blocks, clear outside the
// city); the window following the player's car and stopping at the city's edge; the car's
// arrow turned to its heading; dots only on shown zones inside the window; the target's pin on
// the rim while the direction arrow shows.

#include <cmath>

#include <gtest/gtest.h>

#include "game/DirectionArrow.h"
#include "game/Minimap.h"
#include "game/MissionTypeSelect.h"
#include "platform/engine/Object.h"
#include "platform/render/TextureLibrary.h"
#include "platform/traffic/City.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTuning.h"
#include "support/HeadlessEngine.h"

namespace {

// A grid of five roads each way, 150 m apart; one building in the block north-east of the
// centre crossing.
traffic::CityLayout Grid() {
  traffic::CityLayout city;
  city.columns = city.rows = {-300, -150, 0, 150, 300};
  traffic::CityLayout::Block block;
  block.column = 2;
  block.row = 2;
  block.buildings.push_back({75, 75, 60, 60, 20});
  city.blocks.push_back(block);
  city.spawn = {0, -40, 0};
  return city;
}

glm::u8vec4 PixelAt(const render::Bitmap& picture, const traffic::CityLayout& city, glm::vec2 ground) {
  glm::vec2 min, max;
  Minimap::PictureBounds(city, min, max);
  const glm::vec2 f = (ground - min) / (max - min);
  return picture.At(static_cast<int>(f.x * static_cast<float>(picture.Width())),
                    static_cast<int>((1.0f - f.y) * static_cast<float>(picture.Height())));
}

glm::u8vec4 Bytes(glm::vec4 c) { return glm::u8vec4(glm::round(c * 255.0f)); }

TEST(Minimap, DrawsTheRoadsNorthUp) {
  testsupport::HeadlessEngine h;
  auto* map = h->CreateObject("minimap")->AddComponent<Minimap>();
  map->resolution = 128;
  const traffic::CityLayout city = Grid();
  const render::Bitmap picture = map->DrawPicture(city);
  ASSERT_EQ(picture.Width(), 128);
  EXPECT_EQ(PixelAt(picture, city, {0, 75}), Bytes(map->roadColor));      // a road running north
  EXPECT_EQ(PixelAt(picture, city, {75, 75}), Bytes(map->buildingColor)); // north-east: the top right
  EXPECT_EQ(PixelAt(picture, city, {-75, -75}), Bytes(map->blockColor));  // south-west: no building
  EXPECT_EQ(PixelAt(picture, city, {75, -75}), Bytes(map->blockColor));   // the building is not mirrored
  EXPECT_EQ(PixelAt(picture, city, {-325, 0}).a, 0);                        // outside the city
}

TEST(Minimap, FollowsTheCarMarksShownZonesAndPinsTheTarget) {
  testsupport::HeadlessEngine h;
  engine::Engine& e = h.engine();
  e.CreateObject("City")->AddComponent<traffic::City>()->SetLayout(Grid());
  vehicle::VehicleController* car = vehicle::CarBuilder::Build(e, vehicle::VehicleTuning{}, {0, 0.1f, -40}, 90);
  car->SetUsePlayerInput(true);

  auto zone = [&](const char* name, glm::vec3 at, MissionType kind, bool shown) {
    engine::Object* z = e.CreateObject(name);
    z->GetTransform().SetPosition(at);
    z->AddComponent<MissionTypeSelect>()->missionType = kind;
    z->SetActive(shown);
    return z;
  };
  zone("near", {30, 0, -40}, MissionType::taxi, true);
  zone("far", {250, 0, 250}, MissionType::checkPoints, true);
  engine::Object* hidden = zone("hidden", {-30, 0, -40}, MissionType::parking, false);

  engine::Object* arrowObject = e.CreateObject("dirArrow");
  auto* arrow = arrowObject->AddComponent<DirectionArrow>();
  arrow->destination = e.CreateObject("destination");
  arrow->destination->GetTransform().SetPosition({280, 0, -40}); // due east, past the rim

  engine::Object* root = e.CreateObject("minimap");
  auto* minimap = root->AddComponent<Minimap>();
  minimap->resolution = 64;
  minimap->span = 200;
  auto image = [&](const char* name, engine::Object* parent) {
    engine::Object* o = e.CreateObject(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    auto* i = o->AddComponent<ui::Image>();
    i->anchorMin = i->anchorMax = {0.5f, 0.5f};
    i->offsetMin = {-10, -10};
    i->offsetMax = {10, 10};
    return i;
  };
  minimap->map = root->AddComponent<ui::Image>();
  minimap->carMarker = image("minimapCar", root);
  minimap->zoneMarker = image("minimapZone", root);
  minimap->targetMarker = image("minimapTarget", root);
  minimap->arrow = arrow;
  h.Step(2);

  EXPECT_EQ(minimap->map->sprite, Minimap::kPictureName);
  ASSERT_TRUE(render::TextureLibrary::Find(std::string("sprites/") + Minimap::kPictureName));
  // The window is 200 m of the picture, centred on the car.
  glm::vec2 min, max;
  Minimap::PictureBounds(Grid(), min, max);
  EXPECT_NEAR((minimap->map->uvMax.x - minimap->map->uvMin.x) * (max.x - min.x), 200.0f, 0.01f);
  const glm::vec3 at = car->GetTransform().Position();
  const glm::vec2 carIn = minimap->InWindow({at.x, at.z});
  EXPECT_NEAR(carIn.x, 0.5f, 1e-3f);
  EXPECT_NEAR(carIn.y, 0.5f, 1e-3f);
  EXPECT_NEAR(minimap->carMarker->anchorMin.x, 0.5f, 1e-3f);
  // Heading east: the arrow drawn pointing north turns a quarter clockwise.
  EXPECT_NEAR(std::remainder(minimap->carMarker->GetTransform().LocalEulerAngles().z + 90.0f, 360.0f), 0.0f, 2.0f);

  // One dot per zone; shown only for the shown zone inside the window, in its kind's colour.
  int dots = 0, shownDots = 0;
  for (engine::Transform* child : root->GetTransform().Children()) {
    const std::string& name = child->GetObject().Name();
    if (name.rfind("minimapZone", 0) != 0 || name == "minimapZone") continue;
    ++dots;
    if (!child->GetObject().ActiveSelf()) continue;
    ++shownDots;
    const auto* dot = child->GetObject().GetComponent<ui::Image>();
    EXPECT_EQ(dot->color, minimap->taxiColor);
    EXPECT_NEAR(dot->anchorMin.x, 0.5f + 30.0f / 200.0f, 0.01f);
  }
  EXPECT_EQ(dots, 3);
  EXPECT_EQ(shownDots, 1);

  // The target lies 280 m east: the pin waits on the east rim, level with the car.
  ASSERT_TRUE(minimap->targetMarker->GetObject().ActiveSelf());
  EXPECT_GT(minimap->targetMarker->anchorMin.x, 0.9f);
  EXPECT_LE(minimap->targetMarker->anchorMin.x, 1.0f);
  EXPECT_NEAR(minimap->targetMarker->anchorMin.y, 0.5f, 0.01f);
  arrowObject->SetActive(false);
  hidden->SetActive(true);
  h.Step(1);
  EXPECT_FALSE(minimap->targetMarker->GetObject().ActiveSelf());
  shownDots = 0;
  for (engine::Transform* child : root->GetTransform().Children())
    if (child->GetObject().Name() != "minimapZone" && child->GetObject().Name().rfind("minimapZone", 0) == 0)
      shownDots += child->GetObject().ActiveSelf();
  EXPECT_EQ(shownDots, 2);

  // At the city's west edge the window stops: the car's arrow leaves the centre for the west.
  car->GetTransform().SetPosition({-300, 0.1f, -40});
  h.Step(1);
  EXPECT_LT(minimap->carMarker->anchorMin.x, 0.4f);
  EXPECT_NEAR(minimap->map->uvMin.x, 0.0f, 1e-4f);
}

} // namespace
