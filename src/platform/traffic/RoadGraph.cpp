/*
 * Builds a directed graph of lanes from the city's grid and answers position and route queries on
 * it. The constructor lays out the crossings, then the road lanes, then the connectors, and each
 * stage reads what the one before it stored. After that the graph is only read: the nearest-lane
 * search turns world positions into lane points, and the route search runs on those points,
 * following the successor lists filled in here. Lanes and crossings refer to each other by id,
 * which is also their index in their vector, so neither may be reordered or erased.
 */
#include "platform/traffic/RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include <glm/geometric.hpp>

#include "platform/traffic/Route.h"

namespace traffic {
namespace {

// Keep right: +x is to the right of +z.
glm::vec3 RightOf(const glm::vec3& d) { return {d.z, 0.0f, -d.x}; }

// Distances are running sums, so they never decrease; PointAt relies on that for its binary
// search. Points of 0, 40 and 60 more metres give {0, 40, 100} and a length of 100.
void Measure(RoadGraph::Lane& lane) {
  lane.distances.assign(1, 0.0f);
  for (std::size_t i = 1; i < lane.points.size(); ++i)
    lane.distances.push_back(lane.distances.back() + glm::length(lane.points[i] - lane.points[i - 1]));
  lane.length = lane.distances.back();
}

// Closest point of segment ab to p, as a parameter in [0, 1] (on the ground plane).
float ClosestOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p) {
  const glm::vec3 ab(b.x - a.x, 0.0f, b.z - a.z);
  const float len2 = glm::dot(ab, ab);
  // A segment with no extent on the ground would divide by zero, so its start stands for all of
  // it.
  if (len2 <= 0) return 0;
  return std::clamp(glm::dot(glm::vec3(p.x - a.x, 0.0f, p.z - a.z), ab) / len2, 0.0f, 1.0f);
}

float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

} // namespace

const char* ToString(RoadGraph::Turn turn) {
  switch (turn) {
  case RoadGraph::Turn::Left: return "left";
  case RoadGraph::Turn::Right: return "right";
  default: return "straight";
  }
}

// The id is taken before the push, so it equals the lane's index. Points must be complete by now,
// because the lane is measured only here.
int RoadGraph::AddLane(Lane lane) {
  lane.id = static_cast<int>(lanes_.size());
  Measure(lane);
  lanes_.push_back(std::move(lane));
  return lanes_.back().id;
}

// Both lanes must already be stored. The link is written on both sides so that next and previous
// stay mirror images.
void RoadGraph::Connect(int from, int to) {
  lanes_[static_cast<std::size_t>(from)].next.push_back(to);
  lanes_[static_cast<std::size_t>(to)].previous.push_back(from);
}

RoadGraph::RoadGraph(const CityLayout& city) : columns_(city.columns), rows_(city.rows), halfRoad_(city.roadWidth * 0.5f) {
  const int nx = static_cast<int>(city.columns.size());
  const int nz = static_cast<int>(city.rows.size());
  const float roadSpeed = city.speedLimitKmh / 3.6f;
  for (int r = 0; r < nz; ++r)
    for (int c = 0; c < nx; ++c) {
      Intersection x;
      // Row by row numbering, which IntersectionAt repeats: with 4 columns, row 2 and column 1
      // give id 9.
      x.id = r * nx + c;
      x.column = c;
      x.row = r;
      x.position = {city.columns[static_cast<std::size_t>(c)], 0.0f, city.rows[static_cast<std::size_t>(r)]};
      intersections_.push_back(x);
    }

  // Road lanes, both ways on every road between neighbouring crossings.
  auto addRoad = [&](int a, int b) {
    for (int way = 0; way < 2; ++way) {
      const Intersection& from = intersections_[static_cast<std::size_t>(way == 0 ? a : b)];
      const Intersection& to = intersections_[static_cast<std::size_t>(way == 0 ? b : a)];
      const glm::vec3 d = glm::normalize(to.position - from.position);
      for (int k = 0; k < city.lanesPerDirection; ++k) {
        // Lane centres lie half a lane width off the centre line and then one width apart: 1.5 m
        // and 4.5 m for lanes 3 m wide. As d flips with the direction of travel, the two ways land
        // on opposite sides.
        const glm::vec3 offset = RightOf(d) * (city.laneWidth * (static_cast<float>(k) + 0.5f));
        Lane lane;
        lane.kind = LaneKind::Road;
        lane.from = from.id;
        lane.to = to.id;
        lane.index = k;
        lane.speedLimit = roadSpeed;
        // Both ends stop half a road width short of the crossing's centre, leaving its square to
        // the connectors. Crossings 100 m apart with 12 m roads give lanes of 88 m.
        lane.points = {from.position + d * halfRoad_ + offset, to.position - d * halfRoad_ + offset};
        const int id = AddLane(std::move(lane));
        roadLanes_.push_back(id);
        intersections_[static_cast<std::size_t>(from.id)].outgoing.push_back(id);
        intersections_[static_cast<std::size_t>(to.id)].incoming.push_back(id);
      }
    }
  };
  // Each crossing adds only the roads to its next column and next row, so no pair is joined twice.
  for (int r = 0; r < nz; ++r)
    for (int c = 0; c < nx; ++c) {
      if (c + 1 < nx) addRoad(r * nx + c, r * nx + c + 1);
      if (r + 1 < nz) addRoad(r * nx + c, (r + 1) * nx + c);
    }

  // Connectors across each crossing.
  for (Intersection& x : intersections_) {
    for (int in : x.incoming)
      for (int out : x.outgoing) {
        const Lane& a = lanes_[static_cast<std::size_t>(in)];
        const Lane& b = lanes_[static_cast<std::size_t>(out)];
        // Since the index must match here and lanes have no other links, a route keeps one lane
        // index from start to end.
        if (a.index != b.index || b.to == a.from) continue; // same lane index, no U-turns
        const glm::vec3 p0 = a.points.back(), p2 = b.points.front();
        const glm::vec3 din = glm::normalize(a.points.back() - a.points.front());
        const glm::vec3 dout = glm::normalize(b.points.back() - b.points.front());
        // For unit directions on the ground this is the signed sine of the angle between them:
        // about 0 straight on, +1 for a right turn and -1 for a left one.
        const float side = glm::cross(din, dout).y;
        Lane lane;
        lane.kind = LaneKind::Connector;
        lane.from = x.id;
        lane.to = x.id;
        lane.index = a.index;
        if (std::fabs(side) < 0.5f) {
          lane.turn = Turn::Straight;
          lane.points = {p0, p2};
          lane.speedLimit = roadSpeed;
        } else {
          lane.turn = side > 0 ? Turn::Right : Turn::Left;
          // A quadratic curve whose corner is where the two lanes' lines meet.
          const glm::vec3 corner = p0 + din * glm::dot(p2 - p0, din);
          const int steps = 8;
          for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            const float u = 1 - t;
            lane.points.push_back(p0 * (u * u) + corner * (2 * u * t) + p2 * (t * t));
          }
          // With 12 m roads and 3 m lanes, the innermost lane turns right on 4.5 m, about 3.7 m/s,
          // and left on 7.5 m, about 4.7 m/s.
          const float radius = glm::length(corner - p0);
          // Comfortable sideways acceleration of about 3 m/s^2.
          lane.speedLimit = std::clamp(std::sqrt(3.0f * radius), 3.0f, roadSpeed);
        }
        // Adding a lane may move the storage of lanes_, so a and b must not be used from here on;
        // the links below need only ids.
        const int id = AddLane(std::move(lane));
        x.connectors.push_back(id);
        Connect(in, id);
        Connect(id, out);
      }
  }
}

int RoadGraph::IntersectionAt(const glm::vec3& p) const {
  if (columns_.empty() || rows_.empty()) return -1;
  auto nearest = [](const std::vector<float>& lines, float v) {
    const auto it = std::lower_bound(lines.begin(), lines.end(), v);
    std::size_t i = static_cast<std::size_t>(it - lines.begin());
    if (i == lines.size() || (i > 0 && v - lines[i - 1] < lines[i] - v)) --i;
    return i;
  };
  const std::size_t c = nearest(columns_, p.x), r = nearest(rows_, p.z);
  if (std::fabs(p.x - columns_[c]) > halfRoad_ || std::fabs(p.z - rows_[r]) > halfRoad_) return -1;
  return static_cast<int>(r * columns_.size() + c);
}

RoadGraph::LanePoint RoadGraph::PointAt(int laneId, float distance) const {
  LanePoint p;
  if (laneId < 0 || laneId >= static_cast<int>(lanes_.size())) return p;
  const Lane& lane = lanes_[static_cast<std::size_t>(laneId)];
  p.lane = laneId;
  p.distance = std::clamp(distance, 0.0f, lane.length);
  // Finds the first point beyond the distance, which ends the wanted segment. With {0, 40, 100},
  // 40 gives the start of the second segment, while 100 runs off the end and the clamp below
  // brings it back to the last segment.
  const auto it = std::upper_bound(lane.distances.begin(), lane.distances.end(), p.distance);
  std::size_t i = static_cast<std::size_t>(it - lane.distances.begin());
  i = std::clamp<std::size_t>(i, 1, lane.points.size() - 1);
  const float span = lane.distances[i] - lane.distances[i - 1];
  const float t = span > 0 ? (p.distance - lane.distances[i - 1]) / span : 0.0f;
  p.position = lane.points[i - 1] + (lane.points[i] - lane.points[i - 1]) * t;
  const glm::vec3 d = lane.points[i] - lane.points[i - 1];
  // A segment without length has no direction, so the default one stays.
  if (glm::length(d) > 0) p.direction = glm::normalize(d);
  return p;
}

RoadGraph::LanePoint RoadGraph::NearestLanePoint(const glm::vec3& position) const {
  return NearestLanePoint(position, glm::vec3(0.0f));
}

RoadGraph::LanePoint RoadGraph::NearestLanePoint(const glm::vec3& position, const glm::vec3& heading) const {
  const glm::vec3 h(heading.x, 0.0f, heading.z);
  const bool useHeading = glm::length(h) > 1e-4f;
  const glm::vec3 hn = useHeading ? glm::normalize(h) : h;
  float best = std::numeric_limits<float>::max();
  LanePoint result;
  for (const Lane& lane : lanes_)
    for (std::size_t i = 1; i < lane.points.size(); ++i) {
      const glm::vec3& a = lane.points[i - 1];
      const glm::vec3& b = lane.points[i];
      const float t = ClosestOnSegment(a, b, position);
      const glm::vec3 q = a + (b - a) * t;
      float cost = GroundDistance(q, position);
      // A penalty rather than a ban: an opposing lane 2 m away costs 1002 and loses to a fitting
      // lane 900 m away, yet still wins if nothing else exists. A lane at exactly 90 degrees is
      // not penalised.
      if (useHeading && glm::dot(glm::normalize(b - a), hn) < 0) cost += 1000.0f; // the other way
      if (cost < best) {
        best = cost;
        result = PointAt(lane.id, lane.distances[i - 1] + (lane.distances[i] - lane.distances[i - 1]) * t);
      }
    }
  return result;
}

Route RoadGraph::FindRoute(const LanePoint& from, const LanePoint& to) const {
  if (!from.Valid() || !to.Valid()) return {};
  // A target behind the start on the same lane fails this test and goes through the search, which
  // has to come round to the lane again.
  if (from.lane == to.lane && to.distance >= from.distance)
    return Route({from.lane}, from, to, to.distance - from.distance);

  // Dijkstra over lanes: the cost of a lane is that of reaching its end. Ties go to the lower
  // lane id, so the same query always gives the same way.
  const std::size_t n = lanes_.size();
  std::vector<float> cost(n, std::numeric_limits<float>::max());
  std::vector<int> parent(n, -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  // Road lanes keep the default Straight, so only turning connectors pay.
  auto penalty = [&](const Lane& lane) { return lane.turn == Turn::Straight ? 0.0f : kTurnPenalty; };
  const Lane& first = lanes_[static_cast<std::size_t>(from.lane)];
  cost[static_cast<std::size_t>(from.lane)] = first.length - from.distance;
  open.push({cost[static_cast<std::size_t>(from.lane)], from.lane});
  float bestEnd = std::numeric_limits<float>::max();
  int endParent = -1;
  while (!open.empty()) {
    const auto [c, id] = open.top();
    open.pop();
    // Entries are not updated in the queue; a lane reached more cheaply later is pushed again, and
    // the older, dearer entry is dropped here.
    if (c > cost[static_cast<std::size_t>(id)]) continue;
    // Entries come out in rising cost and every step adds zero or more, so nothing left can beat
    // the arrival found.
    if (c >= bestEnd) break;
    for (int next : lanes_[static_cast<std::size_t>(id)].next) {
      const Lane& lane = lanes_[static_cast<std::size_t>(next)];
      if (next == to.lane) {
        // Arrival is priced apart from passing through, as only the part of the lane up to the
        // target is driven. It also lets the start lane be the target after a loop, though its own
        // cost is already set.
        const float arrive = c + to.distance + penalty(lane);
        if (arrive < bestEnd) {
          bestEnd = arrive;
          endParent = id;
        }
      }
      const float through = c + lane.length + penalty(lane);
      if (through < cost[static_cast<std::size_t>(next)]) {
        cost[static_cast<std::size_t>(next)] = through;
        parent[static_cast<std::size_t>(next)] = id;
        open.push({through, next});
      }
    }
  }
  if (endParent < 0) return {};
  std::vector<int> lanes = {to.lane};
  // Walks back from the lane before the target and stops at the start lane; the target was put in
  // first, so the reversed list runs from start to target.
  for (int id = endParent; id != -1; id = id == from.lane ? -1 : parent[static_cast<std::size_t>(id)]) lanes.push_back(id);
  std::reverse(lanes.begin(), lanes.end());
  // Summed afresh because the search cost includes turn penalties. With 50 m left on the first
  // lane, a 12 m connector and 20 m on the last, the length is 82 m, turn or not.
  float length = first.length - from.distance + to.distance;
  for (std::size_t i = 1; i + 1 < lanes.size(); ++i) length += lanes_[static_cast<std::size_t>(lanes[i])].length;
  return Route(std::move(lanes), from, to, length);
}

// The heading picks the side of the road only at the start; the destination takes the nearest lane
// whichever way it runs.
Route RoadGraph::FindRoute(const glm::vec3& from, const glm::vec3& to, const glm::vec3& heading) const {
  return FindRoute(NearestLanePoint(from, heading), NearestLanePoint(to));
}

} // namespace traffic
