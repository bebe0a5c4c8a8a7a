#include "game/Minimap.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <memory>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include "game/DirectionArrow.h"
#include "game/MissionTypeSelect.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureLibrary.h"
#include "platform/traffic/City.h"
#include "platform/traffic/CityLayout.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"

namespace {

constexpr float kMargin = 30.0f; // metres of clear ground round the city in the picture

glm::vec2 Ground(const glm::vec3& p) { return {p.x, p.z}; }

} // namespace

void Minimap::PictureBounds(const traffic::CityLayout& city, glm::vec2& min, glm::vec2& max) {
  const traffic::CityLayout::Rect bounds = city.Bounds();
  const glm::vec2 centre = bounds.Center();
  const float half = std::max(bounds.Size().x, bounds.Size().y) * 0.5f + kMargin;
  min = centre - glm::vec2(half);
  max = centre + glm::vec2(half);
}

render::Bitmap Minimap::DrawPicture(const traffic::CityLayout& city) const {
  return Paint(city, Colours());
}

Minimap::Palette Minimap::Colours() const { return {resolution, roadColor, blockColor, buildingColor, openColor}; }

render::Bitmap Minimap::Paint(const traffic::CityLayout& city, const Palette& palette) {
  const int size = std::clamp(palette.resolution, 16, 2048);
  glm::vec2 min, max;
  PictureBounds(city, min, max);
  const glm::vec2 perPixel = glm::vec2(static_cast<float>(size)) / (max - min);
  render::Bitmap picture(size, size, {0, 0, 0, 0});
  auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  // Colours kept as floats while the layers go down, straight alpha: one band of rows at a time
  // (every layer laid over the band, then its bytes written), so the floats take a band's memory
  // rather than the whole picture's four times over.
  constexpr int kBand = 32;
  std::vector<glm::vec4> canvas(static_cast<std::size_t>(size) * kBand);
  for (int band = 0; band < size; band += kBand) {
    const int bandEnd = std::min(size, band + kBand);
    std::fill(canvas.begin(), canvas.end(), glm::vec4(0.0f));
    // One ground rectangle (x, z) laid over what is there, each pixel by the share of it the
    // rectangle covers, so edges come out smooth. Column x runs east; row 0 is the north edge.
    auto fill = [&](glm::vec2 lo, glm::vec2 hi, const glm::vec4& colour) {
      const glm::vec2 a((lo.x - min.x) * perPixel.x, (max.y - hi.y) * perPixel.y);
      const glm::vec2 b((hi.x - min.x) * perPixel.x, (max.y - lo.y) * perPixel.y);
      const int x0 = std::max(0, static_cast<int>(std::floor(a.x))), x1 = std::min(size, static_cast<int>(std::ceil(b.x)));
      const int y0 = std::max(band, static_cast<int>(std::floor(a.y)));
      const int y1 = std::min(bandEnd, static_cast<int>(std::ceil(b.y)));
      for (int y = y0; y < y1; ++y) {
        const float cy = std::min(b.y, static_cast<float>(y + 1)) - std::max(a.y, static_cast<float>(y));
        for (int x = x0; x < x1; ++x) {
          const float cx = std::min(b.x, static_cast<float>(x + 1)) - std::max(a.x, static_cast<float>(x));
          const float cover = std::clamp(cx * cy, 0.0f, 1.0f);
          glm::vec4& under =
              canvas[static_cast<std::size_t>(y - band) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
          // A layer over clear ground keeps its own colour at the soft edge, fading only its alpha.
          const glm::vec3 rgb = under.a > 0 ? glm::mix(glm::vec3(under), glm::vec3(colour), cover) : glm::vec3(colour);
          under = glm::vec4(rgb, glm::mix(under.a, colour.a, cover));
        }
      }
    };

    const traffic::CityLayout::Rect bounds = city.Bounds();
    fill(bounds.min, bounds.max, palette.block);
    for (const auto& area : city.OpenAreas()) fill(area.bounds.min, area.bounds.max, palette.open);
    for (const auto& block : city.blocks)
      for (const auto& b : block.buildings) {
        const glm::vec2 half(b.width * 0.5f, b.depth * 0.5f);
        fill(glm::vec2(b.x, b.z) - half, glm::vec2(b.x, b.z) + half, palette.building);
      }
    const float road = city.roadWidth * 0.5f;
    for (float x : city.columns) fill({x - road, bounds.min.y}, {x + road, bounds.max.y}, palette.road);
    for (float z : city.rows) fill({bounds.min.x, z - road}, {bounds.max.x, z + road}, palette.road);

    for (int y = band; y < bandEnd; ++y)
      for (int x = 0; x < size; ++x) {
        const glm::vec4& c =
            canvas[static_cast<std::size_t>(y - band) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)];
        // Clear pixels carry the ground's colour, so smoothing never darkens the city's edge.
        const glm::vec3 rgb = c.a > 0 ? glm::vec3(c) : glm::vec3(palette.block);
        picture.Set(x, y, {byte(rgb.r), byte(rgb.g), byte(rgb.b), byte(c.a)});
      }
  }
  return picture;
}

bool Minimap::MakePicture() {
  if (!city_) city_ = traffic::City::Find(GetEngine());
  const traffic::City* city = city_.Get();
  if (!city || !city->Ready()) return false;
  if (builtFrom_ == city->BuildCount()) return true;
  // Painted on a thread of its own from a copy of the layout, started the first time the picture
  // is wanted (as the scene starts) and taken a frame later, waited for then if need be: the
  // frame that starts the driving scene has enough to do.
  if (!painting_.valid() || paintingFor_ != city->BuildCount()) {
    paintingFor_ = city->BuildCount();
    paintLayout_ = std::make_shared<const traffic::CityLayout>(city->Layout());
    painting_ = std::async(std::launch::async, [layout = paintLayout_, palette = Colours()] { return Paint(*layout, palette); });
    paintStartedAt_ = engine::Time::FrameCount();
    return false;
  }
  if (engine::Time::FrameCount() == paintStartedAt_) return false;
  PictureBounds(*paintLayout_, groundMin_, groundMax_);
  const std::string key = std::string("sprites/") + kPictureName;
  // Painted again from the same copy when needed (a new context), so only the GL keeps the pixels.
  auto texture = std::make_shared<render::Texture>(
      key, [layout = paintLayout_, palette = Colours()] { return Paint(*layout, palette); }, painting_.get());
  texture->repeat = false;              // nothing of the far side shows at the city's edge
  texture->followsTextureLimit = false; // roads one pixel wide would blur away at low quality
  render::TextureLibrary::Add(key, std::move(texture));
  builtFrom_ = city->BuildCount();
  if (ui::Image* m = map.Get()) {
    m->sprite = kPictureName;
    m->color.a = mapAlpha_;
  }
  return true;
}

void Minimap::OnStarted() {
  ui::Image* m = map.Get();
  // Clear until the picture is made: a plain white square is no map.
  if (m && builtFrom_ == 0) {
    mapAlpha_ = m->color.a;
    m->color.a = 0.0f;
  }
  MakePicture(); // starts painting it
  ui::Image* templ = zoneMarker.Get();
  if (templ) templ->GetObject().SetActive(false);
  // One dot per mission zone of the scene, shown or not: zones come and go with missions.
  if (!m || !templ) return;
  for (MissionTypeSelect* zone : GetEngine().FindComponents<MissionTypeSelect>(true)) {
    engine::Object* copy = GetEngine().Copy(templ->GetObject(), &m->GetTransform());
    auto* dot = copy->GetComponent<ui::Image>();
    if (!dot) continue;
    copy->SetName(templ->GetObject().Name() + std::to_string(zones_.size()));
    dot->color = ZoneColor(zone->missionType);
    zones_.push_back({zone, dot});
  }
}

vehicle::VehicleController* Minimap::PlayerCar() {
  vehicle::VehicleController* car = car_.Get();
  if (car && car->IsEffectivelyEnabled() && car->UsesPlayerInput()) return car;
  car_ = nullptr;
  for (vehicle::VehicleController* c : vehicle::VehicleController::Enabled(GetEngine()))
    if (c->UsesPlayerInput()) {
      car_ = c;
      break;
    }
  return car_.Get();
}

void Minimap::MoveWindow(glm::vec2 centre, float heading) {
  centre_ = centre;
  mapHeading_ = heading;
  const glm::vec2 size = groundMax_ - groundMin_;
  // uv: u east, v north (the picture's rows run from the north edge, v counts up from the south).
  const glm::vec2 uv = (centre - groundMin_) / size;
  const glm::vec2 half = glm::vec2(span * 0.5f) / size;
  if (ui::Image* m = map.Get()) {
    m->uvMin = uv - half;
    m->uvMax = uv + half;
    // The window's up turned clockwise by the heading: a counter-clockwise turn of minus it.
    m->uvTurn = -heading;
    m->round = true;
  }
}

glm::vec2 Minimap::InWindow(glm::vec2 ground) const {
  // Metres from the centre along the window's right and up.
  const float a = glm::radians(mapHeading_);
  const glm::vec2 up(std::sin(a), std::cos(a)), right(std::cos(a), -std::sin(a));
  const glm::vec2 d = ground - centre_;
  return glm::vec2(0.5f) + glm::vec2(glm::dot(d, right), glm::dot(d, up)) / std::max(span, 1.0f);
}

void Minimap::PlaceMarker(ui::Image& marker, glm::vec2 fraction) const {
  // The marker's pivot goes on the point (a pin's tip, a dot's centre); its size is kept.
  const glm::vec2 size = marker.offsetMax - marker.offsetMin;
  marker.anchorMin = marker.anchorMax = fraction;
  marker.offsetMin = -size * marker.pivot;
  marker.offsetMax = size * (glm::vec2(1.0f) - marker.pivot);
}

glm::vec4 Minimap::ZoneColor(MissionType kind) const {
  switch (kind) {
  case MissionType::taxi: return taxiColor;
  case MissionType::parking: return parkingColor;
  default: return missionColor;
  }
}

void Minimap::OnFrame() {
  if (!MakePicture()) return;
  vehicle::VehicleController* car = PlayerCar();
  if (!car) return;
  const engine::Transform& body = car->GetTransform();
  const glm::vec3 forward = body.Forward();
  const float heading = std::atan2(forward.x, forward.z) * 57.29578f; // clockwise from north
  MoveWindow(Ground(body.Position()), turnWithCar ? heading : 0.0f);
  // Inside the round window, with room for a marker's own radius.
  auto inside = [](glm::vec2 f) { return glm::length(f - glm::vec2(0.5f)) <= 0.47f; };

  if (ui::Image* marker = carMarker.Get()) {
    PlaceMarker(*marker, glm::vec2(0.5f));
    // Drawn pointing up; a positive turn about the screen's normal is anticlockwise.
    marker->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, -(heading - mapHeading_)});
  }
  for (ZoneDot& z : zones_) {
    ui::Image* dot = z.dot.Get();
    if (!dot) continue;
    const MissionTypeSelect* zone = z.zone.Get();
    const glm::vec2 f = zone ? InWindow(Ground(zone->GetTransform().Position())) : glm::vec2(-1.0f);
    const bool show = zone && zone->GetObject().ActiveInHierarchy() && inside(f);
    if (show) PlaceMarker(*dot, f);
    if (dot->GetObject().ActiveSelf() != show) dot->GetObject().SetActive(show);
  }
  if (ui::Image* pin = targetMarker.Get()) {
    const DirectionArrow* a = arrow.Get();
    const engine::Object* target = a && a->GetObject().ActiveInHierarchy() ? a->destination.Get() : nullptr;
    if (target) {
      // Past the rim, the pin waits on it in the target's direction from the car.
      glm::vec2 f = InWindow(Ground(target->GetTransform().Position()));
      const glm::vec2 fromCentre = f - glm::vec2(0.5f);
      const float reach = glm::length(fromCentre);
      if (reach > rim) f = glm::vec2(0.5f) + fromCentre * (rim / reach);
      PlaceMarker(*pin, f);
    }
    if (pin->GetObject().ActiveSelf() != (target != nullptr)) pin->GetObject().SetActive(target != nullptr);
  }
}

void Minimap::OnDestroyed() {
  // The picture belongs to this scene's minimap: the next one draws its own.
  if (builtFrom_ != 0) render::TextureLibrary::Add(std::string("sprites/") + kPictureName, nullptr);
}

void Minimap::Describe(engine::TypeBuilder<Minimap>& t) {
  t.Field("map", &Minimap::map)
      .Field("carMarker", &Minimap::carMarker)
      .Field("targetMarker", &Minimap::targetMarker)
      .Field("zoneMarker", &Minimap::zoneMarker)
      .Field("arrow", &Minimap::arrow)
      .Field("span", &Minimap::span)
      .Field("turnWithCar", &Minimap::turnWithCar)
      .Field("rim", &Minimap::rim)
      .Field("resolution", &Minimap::resolution)
      .Field("roadColor", &Minimap::roadColor)
      .Field("blockColor", &Minimap::blockColor)
      .Field("buildingColor", &Minimap::buildingColor)
      .Field("openColor", &Minimap::openColor)
      .Field("missionColor", &Minimap::missionColor)
      .Field("taxiColor", &Minimap::taxiColor)
      .Field("parkingColor", &Minimap::parkingColor);
}
