#pragma once
// The HUD's minimap: the city's roads, drawn once into a picture when the city is built (again
// when it is rebuilt; painted on a thread and shown from the next frame on), seen through a
// round window `span` metres across centred on the player's car. With `turnWithCar` the map turns under the car so that its arrow always points up (the
// way ahead is up); without it the map is north up and the arrow turns to the car's heading. A
// dot marks every shown mission zone inside the window in the colour of its kind; a pin marks
// the direction arrow's target while the arrow shows, held on the round rim in the target's
// direction while the target lies further away. Past the city's edge the map is clear.
//
// Cheap per frame: the picture is one texture; each frame moves and turns its uv window
// (ui::Image uvMin/uvMax/uvTurn, drawn `round`) and the markers (widgets laid out inside `map`
// by their anchors, upright).
//
// Scene data: `map` (an image: the window onto the picture), `carMarker` and `targetMarker`
// (images, children of `map`), `zoneMarker` (a hidden child of `map`, copied once per zone),
// `arrow` (the HUD's direction arrow).

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/render/Bitmap.h"
#include "progress/MissionType.h"

namespace engine {
class Object;
}
namespace traffic {
class City;
class CityLayout;
}
namespace ui {
class Image;
}
namespace vehicle {
class VehicleController;
}
class DirectionArrow;
class MissionTypeSelect;

class Minimap : public engine::Component {
public:
  engine::Ref<ui::Image> map;
  engine::Ref<ui::Image> carMarker;
  engine::Ref<ui::Image> targetMarker;
  engine::Ref<ui::Image> zoneMarker;
  engine::Ref<DirectionArrow> arrow;
  // Metres across the window.
  float span = 260.0f;
  // The map turns so the car points up (false: north up, the car's arrow turns).
  bool turnWithCar = true;
  // Where the pin waits for a target beyond the window: this fraction of the window's width
  // from its centre (0.5 is the window's edge).
  float rim = 0.38f;
  // Pixels on a side of the roads picture.
  int resolution = 512;
  glm::vec4 roadColor{0.82f, 0.84f, 0.86f, 0.95f};
  glm::vec4 blockColor{0.16f, 0.19f, 0.23f, 0.82f};
  glm::vec4 buildingColor{0.30f, 0.34f, 0.41f, 0.9f};
  glm::vec4 openColor{0.22f, 0.36f, 0.30f, 0.88f};
  glm::vec4 missionColor{1.0f, 0.8f, 0.15f, 1.0f};
  glm::vec4 taxiColor{0.3f, 0.95f, 0.4f, 1.0f};
  glm::vec4 parkingColor{0.35f, 0.65f, 1.0f, 1.0f};

  // The name the roads picture is drawn under (the `map` image's sprite).
  static constexpr const char* kPictureName = "minimapRoads";

  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // The roads picture of `city`, `resolution` pixels square, covering PictureBounds(city):
  // roads in roadColor, buildings, open lots and the rest of the blocks in their colours,
  // clear outside the city. Rows from the top (north).
  render::Bitmap DrawPicture(const traffic::CityLayout& city) const;
  // The ground the picture covers (x, z): the city with a margin, as a square.
  static void PictureBounds(const traffic::CityLayout& city, glm::vec2& min, glm::vec2& max);
  // Where a ground point (x, z) lies in the window as it shows now, as fractions of it ((0.5,
  // 0.5) is the car; inside the window within 0.5 of that; (0, 0) is the bottom left corner).
  glm::vec2 InWindow(glm::vec2 ground) const;
  // The map's turn now, in degrees: 0 north up, else the car's heading (clockwise from north).
  float MapHeading() const { return mapHeading_; }
  glm::vec4 ZoneColor(MissionType kind) const;

  static void Describe(engine::TypeBuilder<Minimap>& t);

private:
  struct Palette {
    int resolution;
    glm::vec4 road, block, building, open;
  };
  Palette Colours() const; // the fields' picture settings
  static render::Bitmap Paint(const traffic::CityLayout& city, const Palette& palette);
  bool MakePicture();
  void MoveWindow(glm::vec2 centre, float heading);
  void PlaceMarker(ui::Image& marker, glm::vec2 fraction) const;
  vehicle::VehicleController* PlayerCar();

  float mapAlpha_ = 1.0f;  // the map's own alpha, kept while it waits for its picture
  std::future<render::Bitmap> painting_;                 // the picture being painted, on its thread
  std::shared_ptr<const traffic::CityLayout> paintLayout_; // what it is painted from (and again)
  unsigned paintingFor_ = 0;                             // the city's build count it shows
  std::uint64_t paintStartedAt_ = 0;                     // the frame it was started in
  unsigned builtFrom_ = 0; // the city's build count the picture shows (0: none yet)
  glm::vec2 groundMin_{0.0f}, groundMax_{1.0f};
  glm::vec2 centre_{0.0f};  // the ground point at the window's centre
  float mapHeading_ = 0.0f; // degrees clockwise from north that the window's up points to
  struct ZoneDot {
    engine::Ref<MissionTypeSelect> zone;
    engine::Ref<ui::Image> dot;
  };
  std::vector<ZoneDot> zones_;
  engine::Ref<vehicle::VehicleController> car_;
  engine::Ref<traffic::City> city_; // found once: a search walks the whole scene
};
