#pragma once
// What the city looks like: mesh renderers, made as children of its object, for the ground, the
// roads with their lane markings, the sidewalks, the open areas, every building of the layout
// and every ramp. Sits next to a City (same object, or the first city in the scenes) and
// rebuilds itself whenever that city rebuilds. Draw only: it adds no collider and no body, so
// physics and headless runs are the same with or without it.
//
//   {"type": "CityView", "shadows": true, "props": true}
//
// The flat ground is baked into one mesh per block (its sidewalks, lot, the roads beside it, the
// crossings and their markings) and a frame of grass round the city; no piece of ground lies on
// another, so each pixel of the ground is drawn once, and blocks out of view are culled whole.

#include <future>
#include <memory>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/traffic/StreetProps.h"

namespace engine {
class Object;
}
namespace render {
class Mesh;
class MeshRenderer;
}

namespace traffic {

class City;
class CityLayout;

class CityView : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<CityView>& t);

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // Builds the renderers now from the city's layout (drops any made before).
  void Rebuild();

  // The meshes of a layout's ground (each with its picture's name, null for plain paint), of
  // its buildings and of their shadows' boxes (one of each per square of blocks; the boxes
  // made ready only with `shadows`). Touches nothing else, so it runs on any thread: OnCreated
  // starts it on one, as the scene's other objects start, and the first Rebuild takes it.
  struct Meshes {
    std::vector<std::pair<std::shared_ptr<render::Mesh>, const char*>> ground;
    std::vector<std::shared_ptr<render::Mesh>> houses, casters;
    std::size_t buildings = 0;
  };
  static Meshes MakeMeshes(const CityLayout& layout, bool shadows);
  // The objects made, in the order: the grass round the city, the ground meshes of each block,
  // a mesh of buildings per block, street furniture, ramps.
  std::size_t PartCount() const { return parts_.size(); }
  std::size_t BuildingCount() const { return buildings_; }
  std::size_t RoadCount() const { return roads_; }
  // Renderers of street furniture (a parked car is two: its paint and its trim).
  std::size_t PropCount() const { return props_count_; }

  // How far from the camera (metres beyond a block's edge) its street furniture is drawn at
  // the current quality.
  static float PropDistance();
  // What the current quality draws of the furniture: benches and bins (the small things) from
  // level 2 up; shadows of trees and parked cars at level 3 only.
  static bool PropMinorsShown();
  static bool PropShadowsCast();

private:
  struct PropGroup {
    engine::Ref<engine::Object> object;
    engine::Ref<engine::Object> minor; // its benches and bins, under the group's object
    glm::vec2 centre;
    float radius;
    // Its parked cars (renderer, paint): lofted bodies while the block is near, boxes beyond.
    std::vector<std::pair<engine::Ref<render::MeshRenderer>, int>> parked;
    bool nearCars = false;
    // Its lamps and traffic lights (renderer, near kind): a simpler look while the block is far.
    std::vector<std::pair<engine::Ref<render::MeshRenderer>, StreetProps::Kind>> furniture;
    bool nearFurniture = true;
  };
  City* FindCity() const;
  void Clear();
  // Shows the furniture of the blocks near the main camera and hides the rest (`now`: this
  // frame, else every few frames).
  void ShowNearProps(bool now);

  bool shadows_ = true; // buildings, ramps and street furniture cast shadows
  bool props_ = true;   // street furniture: lamps, trees, traffic lights, benches, bins, parked cars
  std::vector<engine::Ref<engine::Object>> parts_;
  std::vector<PropGroup> groups_; // the furniture of each block, under one object
  std::vector<engine::Ref<engine::Object>> propCasters_; // trees and parked cars
  bool propShadows_ = false;      // whether those cast shadows now
  unsigned propFrames_ = 0;
  std::size_t buildings_ = 0;
  std::size_t props_count_ = 0;
  std::size_t roads_ = 0;
  unsigned builtFor_ = 0; // the city's build count the renderers show
  std::future<Meshes> ahead_; // the meshes being made on a thread (OnCreated)
  unsigned aheadFor_ = 0;     // the city's build count they are made from
  bool built_ = false;
};

} // namespace traffic
