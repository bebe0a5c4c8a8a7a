// The minimap: its roads picture north up (roads, buildings, plain blocks, clear outside the
// city); the round window centred on the player's car and turned with it (the car's arrow up),
// or north up with the arrow turned; dots only on shown zones inside the window; the target's
// pin on the round rim while the direction arrow shows.

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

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
  minimap->map->color.a = 0.8f;
  // The picture is painted on a thread as the scene starts: the map stays clear for that frame.
  h.Step(1);
  EXPECT_TRUE(minimap->map->sprite.empty());
  EXPECT_EQ(minimap->map->color.a, 0.0f);
  h.Step(1);

  EXPECT_EQ(minimap->map->sprite, Minimap::kPictureName);
  EXPECT_EQ(minimap->map->color.a, 0.8f);
  const auto texture = render::TextureLibrary::Find(std::string("sprites/") + Minimap::kPictureName);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Source().Pixels(), minimap->DrawPicture(Grid()).Pixels()) << "the city's own picture";
  EXPECT_TRUE(minimap->map->round);
  // The window is 200 m of the picture, centred on the car, turned so that east (ahead) is up.
  glm::vec2 min, max;
  Minimap::PictureBounds(Grid(), min, max);
  EXPECT_NEAR((minimap->map->uvMax.x - minimap->map->uvMin.x) * (max.x - min.x), 200.0f, 0.01f);
  const glm::vec3 at = car->GetTransform().Position();
  EXPECT_NEAR(((minimap->map->uvMin.x + minimap->map->uvMax.x) * 0.5f) * (max.x - min.x) + min.x, at.x, 0.01f);
  EXPECT_NEAR(std::remainder(minimap->map->uvTurn + 90.0f, 360.0f), 0.0f, 2.0f);
  const glm::vec2 carIn = minimap->InWindow({at.x, at.z});
  EXPECT_NEAR(carIn.x, 0.5f, 1e-3f);
  EXPECT_NEAR(carIn.y, 0.5f, 1e-3f);
  EXPECT_NEAR(minimap->carMarker->anchorMin.x, 0.5f, 1e-3f);
  EXPECT_NEAR(std::remainder(minimap->carMarker->GetTransform().LocalEulerAngles().z, 360.0f), 0.0f, 2.0f);
  // South of the car is to its right.
  EXPECT_GT(minimap->InWindow({at.x, at.z - 50}).x, 0.7f);

  auto shownDots = [&](std::vector<const ui::Image*>* shown = nullptr) {
    int dots = 0, count = 0;
    for (engine::Transform* child : root->GetTransform().Children()) {
      const std::string& name = child->GetObject().Name();
      if (name.rfind("minimapZone", 0) != 0 || name == "minimapZone") continue;
      ++dots;
      if (!child->GetObject().ActiveSelf()) continue;
      ++count;
      if (shown) shown->push_back(child->GetObject().GetComponent<ui::Image>());
    }
    EXPECT_EQ(dots, 3); // one per zone
    return count;
  };
  // Shown only for the shown zone inside the window (30 m ahead: above the car), in its
  // kind's colour; the far zone is outside the window.
  std::vector<const ui::Image*> shown;
  ASSERT_EQ(shownDots(&shown), 1);
  EXPECT_EQ(shown[0]->color, minimap->taxiColor);
  EXPECT_NEAR(shown[0]->anchorMin.x, 0.5f, 0.01f);
  EXPECT_NEAR(shown[0]->anchorMin.y, 0.5f + 30.0f / 200.0f, 0.01f);

  // The target lies 280 m east, dead ahead: the pin waits on the rim straight above the car.
  ASSERT_TRUE(minimap->targetMarker->GetObject().ActiveSelf());
  EXPECT_NEAR(minimap->targetMarker->anchorMin.x, 0.5f, 0.01f);
  EXPECT_NEAR(minimap->targetMarker->anchorMin.y, 0.5f + minimap->rim, 0.01f);
  // Far off to the north-east (ahead and to the left): on the round rim, not in the square's corner.
  arrow->destination->GetTransform().SetPosition({400, 0, 360});
  h.Step(1);
  const glm::vec2 pin = minimap->targetMarker->anchorMin;
  EXPECT_NEAR(glm::length(pin - glm::vec2(0.5f)), minimap->rim, 0.01f);
  EXPECT_LT(pin.x, 0.5f);
  EXPECT_GT(pin.y, 0.5f);
  // A near target is drawn where it is.
  arrow->destination->GetTransform().SetPosition({at.x + 40, 0, at.z - 20});
  h.Step(1);
  EXPECT_NEAR(minimap->targetMarker->anchorMin.x, 0.5f + 20.0f / 200.0f, 0.01f);
  EXPECT_NEAR(minimap->targetMarker->anchorMin.y, 0.5f + 40.0f / 200.0f, 0.01f);

  arrowObject->SetActive(false);
  hidden->SetActive(true);
  h.Step(1);
  EXPECT_FALSE(minimap->targetMarker->GetObject().ActiveSelf());
  EXPECT_EQ(shownDots(), 2);

  // North up: the map stays put and the car's arrow turns a quarter clockwise; zones keep
  // their compass places (the taxi zone east of the car, right of it).
  minimap->turnWithCar = false;
  h.Step(1);
  EXPECT_EQ(minimap->map->uvTurn, 0.0f);
  EXPECT_NEAR(std::remainder(minimap->carMarker->GetTransform().LocalEulerAngles().z + 90.0f, 360.0f), 0.0f, 2.0f);
  EXPECT_NEAR(minimap->InWindow({at.x + 30, at.z}).x, 0.5f + 30.0f / 200.0f, 1e-3f);

  // At the city's west edge the car stays in the centre; the window reaches past the picture.
  car->GetTransform().SetPosition({-300, 0.1f, -40});
  h.Step(1);
  EXPECT_NEAR(minimap->carMarker->anchorMin.x, 0.5f, 1e-3f);
  EXPECT_LT(minimap->map->uvMin.x, 0.0f);
}

} // namespace
