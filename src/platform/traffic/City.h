#pragma once
// The city in a scene: loads a layout by resource path, builds the road graph and the static
// colliders (ground, one compound per block of buildings, ramps, walls round the edge) as
// children of its object. Traffic and the built-in driver read the graph from here.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/traffic/CityLayout.h"
#include "platform/traffic/RoadGraph.h"

namespace engine {
class Engine;
class Object;
} // namespace engine

namespace traffic {

class City : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<City>& t);

  void OnCreated() override;
  void OnDestroyed() override;

  // The first city in the loaded scenes (shown or not), or null.
  static City* Find(const engine::Engine& engine);

  const std::string& LayoutPath() const { return layoutPath_; }
  // Loads and builds now (a scene normally does it when the city is created).
  void LoadLayout(const std::string& resourcePath);
  // Uses a layout made in code (a generated city) and builds it now.
  void SetLayout(CityLayout layout);
  bool Ready() const { return ready_; }
  // Goes up by one every time the city is built (views rebuild when it changes).
  unsigned BuildCount() const { return builds_; }
  const CityLayout& Layout() const { return layout_; }
  const RoadGraph& Graph() const { return graph_; }

  // Objects tags, so handlers can tell what they hit.
  static constexpr const char* kGroundTag = "Ground";
  static constexpr const char* kBuildingTag = "Building";
  static constexpr const char* kRampTag = "Ramp";
  static constexpr const char* kWallTag = "Wall";

private:
  void Build();
  void ClearColliders();

  std::string layoutPath_ = CityLayout::kDefaultPath;
  bool colliders_ = true; // false: graph only (tools, tests of routing)

  CityLayout layout_;
  RoadGraph graph_;
  bool ready_ = false;
  unsigned builds_ = 0;
  std::vector<engine::Ref<engine::Object>> parts_;
};

} // namespace traffic
