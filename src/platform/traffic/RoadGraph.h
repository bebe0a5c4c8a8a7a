#pragma once
// The lanes traffic and the built-in driver route on, built from a city layout.
//
// Every road between two neighbouring crossings carries lanes in both directions (keep right);
// a road lane runs from the edge of one crossing to the edge of the next. Inside a crossing,
// connector lanes join each lane that arrives to each lane that leaves on another arm (straight
// on, left, right; no U-turns), keeping the lane index. Both kinds are lanes: a polyline with
// its successors, so a route is simply a list of lanes from a start point to an end point.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/traffic/CityLayout.h"

namespace traffic {

class Route;

class RoadGraph {
public:
  enum class LaneKind { Road, Connector };
  enum class Turn { Straight, Left, Right };

  struct Lane {
    int id = -1;
    LaneKind kind = LaneKind::Road;
    Turn turn = Turn::Straight; // connectors only
    int from = -1;              // crossing at the start (a connector: the crossing it is in)
    int to = -1;                // crossing at the end
    int index = 0;              // 0 = the lane next to the centre line
    float speedLimit = 0;       // m/s
    std::vector<glm::vec3> points;
    std::vector<float> distances; // along the lane to each point; back() == length
    float length = 0;
    std::vector<int> next;     // lanes that continue this one
    std::vector<int> previous; // lanes that lead into this one
  };

  struct Intersection {
    int id = -1;
    int column = 0, row = 0;
    glm::vec3 position{0.0f};
    std::vector<int> incoming;   // road lanes ending here
    std::vector<int> outgoing;   // road lanes starting here
    std::vector<int> connectors; // lanes across it
  };

  // A place on a lane.
  struct LanePoint {
    int lane = -1;
    float distance = 0; // from the lane's start
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit, on the ground
    bool Valid() const { return lane >= 0; }
  };

  RoadGraph() = default;
  explicit RoadGraph(const CityLayout& city);

  const std::vector<Lane>& Lanes() const { return lanes_; }
  const Lane& GetLane(int id) const { return lanes_[static_cast<std::size_t>(id)]; }
  // Road lanes only (where traffic spawns).
  const std::vector<int>& RoadLanes() const { return roadLanes_; }
  const std::vector<Intersection>& Intersections() const { return intersections_; }
  // Half the side of a crossing's square.
  float IntersectionHalfSize() const { return halfRoad_; }
  // The crossing whose square contains p (x, z), or -1.
  int IntersectionAt(const glm::vec3& p) const;

  // The point of `lane` at `distance` from its start (clamped to the lane).
  LanePoint PointAt(int lane, float distance) const;
  // The nearest point on any lane.
  LanePoint NearestLanePoint(const glm::vec3& position) const;
  // The nearest point on a lane running roughly along `heading` (within 90 degrees); lanes the
  // other way count only when nothing else is near. A zero heading behaves like the above.
  LanePoint NearestLanePoint(const glm::vec3& position, const glm::vec3& heading) const;

  // Shortest way along lanes from one lane point to another; turns cost a little extra so that
  // of two equal ways the one with fewer turns wins. Not found when `to` cannot be reached.
  Route FindRoute(const LanePoint& from, const LanePoint& to) const;
  // From the lane nearest `from` (going along `heading` when given) to the lane nearest `to`.
  Route FindRoute(const glm::vec3& from, const glm::vec3& to, const glm::vec3& heading = glm::vec3(0.0f)) const;

  // Extra cost of a turn, in metres.
  static constexpr float kTurnPenalty = 15;

private:
  int AddLane(Lane lane);
  void Connect(int from, int to);

  std::vector<Lane> lanes_;
  std::vector<int> roadLanes_;
  std::vector<Intersection> intersections_;
  std::vector<float> columns_, rows_;
  float halfRoad_ = 6;
};

const char* ToString(RoadGraph::Turn turn);

} // namespace traffic
