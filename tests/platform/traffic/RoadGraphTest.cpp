// The road graph: lanes both ways on every road, keeping right; connectors across every
// crossing with no U-turns and no dead ends; nearest lane points; and shortest routes between
// far points that turn at crossings and join up lane to lane.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <glm/geometric.hpp>

#include "platform/traffic/CityGenerator.h"
#include "platform/traffic/RoadGraph.h"
#include "platform/traffic/Route.h"

namespace {

using traffic::CityGenerator;
using traffic::CityLayout;
using traffic::RoadGraph;
using traffic::Route;

class RoadGraphTest : public ::testing::Test {
protected:
  RoadGraphTest() : city(CityGenerator::Generate(Options())), graph(city) {}
  static CityGenerator::Options Options() {
    CityGenerator::Options o;
    o.seed = 3;
    return o;
  }
  // The point of the road lane running along `heading` on the road nearest `near`.
  RoadGraph::LanePoint LaneAlong(glm::vec3 near, glm::vec3 heading) const {
    const RoadGraph::LanePoint p = graph.NearestLanePoint(near, heading);
    EXPECT_EQ(graph.GetLane(p.lane).kind, RoadGraph::LaneKind::Road);
    EXPECT_GT(glm::dot(p.direction, heading), 0.99f);
    return p;
  }
  CityLayout city;
  RoadGraph graph;
};

TEST_F(RoadGraphTest, EveryRoadHasALaneEachWayOnItsRightAndEveryLaneLeadsOn) {
  const int nx = static_cast<int>(city.columns.size()), nz = static_cast<int>(city.rows.size());
  const int roads = (nx - 1) * nz + (nz - 1) * nx;
  EXPECT_EQ(graph.RoadLanes().size(), static_cast<std::size_t>(2 * roads));
  for (int id : graph.RoadLanes()) {
    const RoadGraph::Lane& lane = graph.GetLane(id);
    const glm::vec3 d = glm::normalize(lane.points.back() - lane.points.front());
    const glm::vec3 centre = graph.Intersections()[static_cast<std::size_t>(lane.from)].position;
    // Offset from the centre line, measured to the driver's right, is half a lane.
    const glm::vec3 right(d.z, 0.0f, -d.x);
    EXPECT_NEAR(glm::dot(lane.points.front() - centre, right), city.laneWidth * 0.5f, 1e-3f);
    EXPECT_NEAR(lane.speedLimit, city.speedLimitKmh / 3.6f, 1e-4f);
    ASSERT_FALSE(lane.next.empty()) << "dead end at lane " << id;
    for (int c : lane.next) {
      const RoadGraph::Lane& connector = graph.GetLane(c);
      EXPECT_EQ(connector.kind, RoadGraph::LaneKind::Connector);
      ASSERT_EQ(connector.next.size(), 1u);
      const RoadGraph::Lane& out = graph.GetLane(connector.next.front());
      EXPECT_NE(out.to, lane.from) << "U-turn";
      // Joined end to start.
      EXPECT_LT(glm::length(connector.points.front() - lane.points.back()), 1e-4f);
      EXPECT_LT(glm::length(connector.points.back() - out.points.front()), 1e-4f);
    }
  }
  // Crossings by arm count: corners 2 arms, edges 3, inner 4; connectors = arms x (arms - 1).
  std::map<std::size_t, int> byArms;
  for (const auto& x : graph.Intersections()) {
    EXPECT_EQ(x.connectors.size(), x.incoming.size() * (x.incoming.size() - 1));
    ++byArms[x.incoming.size()];
  }
  EXPECT_EQ(byArms[2], 4);
  EXPECT_EQ(byArms[3], 2 * (nx - 2) + 2 * (nz - 2));
  EXPECT_EQ(byArms[4], (nx - 2) * (nz - 2));
}

TEST_F(RoadGraphTest, TurnsAreNamedFromTheDriversSeatAndTakenSlower) {
  // An inner crossing: arriving northbound, the right turn heads east (+x), the left west.
  const auto& x = graph.Intersections()[static_cast<std::size_t>(2 * city.columns.size() + 2)];
  struct Case {
    glm::vec3 leave;
    RoadGraph::Turn turn;
  };
  const Case cases[] = {{{0, 0, 1}, RoadGraph::Turn::Straight}, {{1, 0, 0}, RoadGraph::Turn::Right}, {{-1, 0, 0}, RoadGraph::Turn::Left}};
  int northbound = -1;
  for (int in : x.incoming)
    if (graph.GetLane(in).points.back().z - graph.GetLane(in).points.front().z > 1) northbound = in;
  ASSERT_GE(northbound, 0);
  for (const Case& c : cases) {
    int found = 0;
    for (int id : graph.GetLane(northbound).next) {
      const RoadGraph::Lane& connector = graph.GetLane(id);
      const RoadGraph::Lane& out = graph.GetLane(connector.next.front());
      if (glm::dot(glm::normalize(out.points.back() - out.points.front()), c.leave) < 0.99f) continue;
      ++found;
      EXPECT_EQ(connector.turn, c.turn) << traffic::ToString(c.turn);
      if (c.turn == RoadGraph::Turn::Straight) EXPECT_NEAR(connector.speedLimit, graph.GetLane(northbound).speedLimit, 1e-4f);
      else EXPECT_LT(connector.speedLimit, 0.6f * graph.GetLane(northbound).speedLimit);
    }
    EXPECT_EQ(found, 1) << traffic::ToString(c.turn);
  }
  EXPECT_EQ(graph.IntersectionAt(x.position + glm::vec3(2, 0, -3)), x.id);
  EXPECT_EQ(graph.IntersectionAt(x.position + glm::vec3(0, 0, city.roadWidth)), -1);
}

TEST_F(RoadGraphTest, NearestLanePointPrefersTheLaneGoingTheWayOfTheHeading) {
  const float x = city.columns[3];
  const float z = (city.rows[4] + city.rows[5]) * 0.5f;
  struct Case {
    glm::vec3 at, heading;
    float laneX;     // expected lane line
    float directionZ;
  };
  const Case cases[] = {
      {{x + 1.0f, 0, z}, {0, 0, 1}, x + city.laneWidth * 0.5f, 1},   // northbound keeps to the east side
      {{x + 1.0f, 0, z}, {0, 0, -1}, x - city.laneWidth * 0.5f, -1}, // the same spot heading south
      {{x - 4.0f, 0, z}, {0, 0, 0}, x - city.laneWidth * 0.5f, -1},  // no heading: simply the nearest
      {{x + 9.0f, 0, z}, {0.2f, 0, 1}, x + city.laneWidth * 0.5f, 1}, // off the road, roughly north
  };
  for (const Case& c : cases) {
    const RoadGraph::LanePoint p = graph.NearestLanePoint(c.at, c.heading);
    ASSERT_TRUE(p.Valid());
    EXPECT_NEAR(p.position.x, c.laneX, 1e-3f);
    EXPECT_NEAR(p.position.z, z, 1e-3f);
    EXPECT_NEAR(p.direction.z, c.directionZ, 1e-4f);
    const RoadGraph::LanePoint again = graph.PointAt(p.lane, p.distance);
    EXPECT_LT(glm::length(again.position - p.position), 1e-4f);
  }
}

TEST_F(RoadGraphTest, RoutesBetweenFarPointsTurnAtCrossingsAndJoinUp) {
  struct Case {
    glm::vec3 from, fromHeading, to, toHeading;
    int minTurns;
  };
  // South-west heading north to the north-east heading south: at least two turns.
  const Case cases[] = {
      {{city.columns[1], 0, city.rows[0] + 30}, {0, 0, 1}, {city.columns[7], 0, city.rows[8] - 30}, {0, 0, -1}, 2},
      {{city.columns[0] + 30, 0, city.rows[1]}, {1, 0, 0}, {city.columns[8] - 30, 0, city.rows[6]}, {-1, 0, 0}, 2},
      {{city.columns[4], 0, city.rows[2] + 20}, {0, 0, -1}, {city.columns[4], 0, city.rows[6] + 20}, {0, 0, 1}, 2},
      {{city.columns[2] + 20, 0, city.rows[3]}, {1, 0, 0}, {city.columns[6], 0, city.rows[7] + 20}, {0, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    const RoadGraph::LanePoint from = LaneAlong(c.from, c.fromHeading);
    const RoadGraph::LanePoint to = LaneAlong(c.to, c.toHeading);
    const Route route = graph.FindRoute(from, to);
    ASSERT_TRUE(route.Found());
    EXPECT_GE(route.TurnCount(graph), c.minTurns);
    // Lane to lane, each one a successor of the one before.
    for (std::size_t i = 1; i < route.Lanes().size(); ++i) {
      const auto& next = graph.GetLane(route.Lanes()[i - 1]).next;
      EXPECT_NE(std::find(next.begin(), next.end(), route.Lanes()[i]), next.end());
    }
    // The polyline starts and ends at the points asked for, with no gaps, and adds up.
    const auto line = route.Polyline(graph, 5.0f);
    EXPECT_LT(glm::length(line.front() - from.position), 1e-3f);
    EXPECT_LT(glm::length(line.back() - to.position), 1e-3f);
    float length = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
      EXPECT_LE(glm::length(line[i] - line[i - 1]), 5.0f + 1e-3f);
      length += glm::length(line[i] - line[i - 1]);
    }
    EXPECT_NEAR(length, route.Length(), 0.5f);
    // No detours: within a few road widths of the way along the grid.
    const float grid = std::fabs(to.position.x - from.position.x) + std::fabs(to.position.z - from.position.z);
    EXPECT_GE(route.Length(), grid - 2 * city.roadWidth);
    EXPECT_LE(route.Length(), grid + 6 * city.roadWidth + 2 * 80.0f);
    EXPECT_GT(route.Length(), 0.0f);
  }
}

TEST_F(RoadGraphTest, SameLaneAheadIsOneLaneAndBehindGoesRoundTheBlock) {
  const RoadGraph::LanePoint p = LaneAlong({city.columns[3], 0, city.rows[3] + 30}, {0, 0, 1});
  const RoadGraph::LanePoint ahead = graph.PointAt(p.lane, p.distance + 10);
  const Route straight = graph.FindRoute(p, ahead);
  ASSERT_EQ(straight.Lanes().size(), 1u);
  EXPECT_NEAR(straight.Length(), 10.0f, 1e-3f);
  const Route round = graph.FindRoute(ahead, p);
  ASSERT_TRUE(round.Found());
  EXPECT_EQ(round.Lanes().front(), p.lane);
  EXPECT_EQ(round.Lanes().back(), p.lane);
  EXPECT_GE(round.TurnCount(graph), 3);
  EXPECT_FALSE(graph.FindRoute(RoadGraph::LanePoint{}, p).Found());
}

} // namespace
