/*
 * Keeps lane ids rather than geometry, so turn counts and polylines are worked out from the graph
 * passed in, which must be the one the ids belong to.
 */
#include "platform/traffic/Route.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace traffic {

Route::Route(std::vector<int> lanes, RoadGraph::LanePoint start, RoadGraph::LanePoint end, float length)
    : lanes_(std::move(lanes)), start_(start), end_(end), length_(length) {}

int Route::TurnCount(const RoadGraph& graph) const {
  int n = 0;
  for (int id : lanes_)
    if (graph.GetLane(id).turn != RoadGraph::Turn::Straight) ++n;
  return n;
}

std::vector<glm::vec3> Route::Polyline(const RoadGraph& graph, float spacing) const {
  std::vector<glm::vec3> out;
  auto add = [&](const glm::vec3& p) {
    if (!out.empty() && spacing > 0) {
      const glm::vec3 from = out.back();
      const float gap = glm::length(p - from);
      // A 10 m gap at spacing 4 gives 3 pieces, so two points go in between and p itself follows
      // below.
      const int pieces = static_cast<int>(std::ceil(gap / spacing));
      for (int i = 1; i < pieces; ++i) out.push_back(from + (p - from) * (static_cast<float>(i) / pieces));
    }
    // Drops a point that repeats the last one, as where one lane ends and the next begins.
    if (out.empty() || glm::length(p - out.back()) > 1e-4f) out.push_back(p);
  };
  for (std::size_t k = 0; k < lanes_.size(); ++k) {
    const RoadGraph::Lane& lane = graph.GetLane(lanes_[k]);
    const float from = k == 0 ? start_.distance : 0.0f;
    // On a one-lane route both cuts fall on the same lane.
    const float to = k + 1 == lanes_.size() ? end_.distance : lane.length;
    add(graph.PointAt(lane.id, from).position);
    for (std::size_t i = 0; i < lane.points.size(); ++i)
      if (lane.distances[i] > from && lane.distances[i] < to) add(lane.points[i]);
    add(graph.PointAt(lane.id, to).position);
  }
  return out;
}

} // namespace traffic

