#pragma once
// A way through the road graph: the lanes in driving order, the point it starts at on the first
// lane and the point it ends at on the last.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/traffic/RoadGraph.h"

namespace traffic {

class Route {
public:
  Route() = default;
  Route(std::vector<int> lanes, RoadGraph::LanePoint start, RoadGraph::LanePoint end, float length);

  bool Found() const { return !lanes_.empty(); }
  const std::vector<int>& Lanes() const { return lanes_; }
  const RoadGraph::LanePoint& Start() const { return start_; }
  const RoadGraph::LanePoint& End() const { return end_; }
  // Driving distance in metres (turn penalties not included).
  float Length() const { return length_; }
  // Left and right turns at crossings along the way.
  int TurnCount(const RoadGraph& graph) const;
  // The way as a polyline from start to end, points no further apart than `spacing` metres
  // (0: the lanes' own points).
  std::vector<glm::vec3> Polyline(const RoadGraph& graph, float spacing = 0) const;

private:
  std::vector<int> lanes_;
  RoadGraph::LanePoint start_, end_;
  float length_ = 0;
};

} // namespace traffic
