// The built-in driver in the generated city: it reaches a target 500 m of road away through at
// least two turns using only the driving input, and the same seed gives the same drive.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/Log.h"
#include "platform/traffic/City.h"
#include "platform/traffic/Route.h"
#include "platform/traffic/TrafficSimulation.h"
#include "platform/autopilot/Autopilot.h"
#include "platform/vehicle/VehicleTestScene.h"

namespace {

using namespace vehicle_test;
using traffic::City;

float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct CityDrive {
  explicit CityDrive(std::uint64_t seed = 1) : p(vehicle::DriveBehavior::Fun, seed) {
    city = p.run->CreateObject("City")->AddComponent<City>();
    const auto& spawn = city->Layout().spawn;
    start = {spawn.x, 0.05f, spawn.z};
    p.Car(start, spawn.heading);
    p.Steps(25); // settle on the wheels
    pilot = std::make_shared<autopilot::Autopilot>(city);
    p.car->SetInputSource(pilot);
  }
  // A point on a road lane about `metres` of driving from the start whose way there turns at
  // least `turns` times: the lane (in lane order) whose middle is nearest that far, and on it
  // the point that makes up the difference. Every run picks the same one.
  glm::vec3 TargetAway(float metres, int turns, float* driving = nullptr) const {
    const auto& graph = city->Graph();
    const glm::vec3 heading = p.car->GetTransform().Forward();
    int bestLane = -1;
    float bestError = 1e9f, bestAt = 0;
    for (int id : graph.RoadLanes()) {
      const float half = graph.GetLane(id).length * 0.5f;
      const traffic::Route route = graph.FindRoute(start, graph.PointAt(id, half).position, heading);
      if (!route.Found() || route.TurnCount(graph) < turns) continue;
      const float at = std::clamp(half + metres - route.Length(), 2.0f, graph.GetLane(id).length - 2.0f);
      const float error = std::abs(route.Length() + at - half - metres);
      if (error < bestError) {
        bestError = error;
        bestLane = id;
        bestAt = at;
      }
    }
    if (bestLane < 0) return start;
    const glm::vec3 target = graph.PointAt(bestLane, bestAt).position;
    if (driving) *driving = graph.FindRoute(start, target, heading).Length();
    return target;
  }
  // Drives until arrived or `limit` seconds; samples the car's position every second.
  double DriveTo(const glm::vec3& target, double limit, std::vector<glm::vec3>* samples = nullptr) {
    pilot->SetTarget(target);
    int n = 0;
    const int max = static_cast<int>(limit / kStep);
    while (n < max && !pilot->Arrived()) {
      p.Steps(1);
      if (samples && ++n % 50 == 0) samples->push_back(p.Position());
      if (!samples) ++n;
    }
    return n * kStep;
  }

  Proving p;
  City* city = nullptr;
  glm::vec3 start{0.0f};
  std::shared_ptr<autopilot::Autopilot> pilot;
};

TEST(Autopilot, ReachesATarget500MetresAwayThroughTurns) {
  CityDrive d;
  ASSERT_TRUE(d.city->Ready());
  float driving = 0;
  const glm::vec3 target = d.TargetAway(500, 2, &driving);
  ASSERT_NEAR(driving, 500, 10);
  const double took = d.DriveTo(target, 150);
  EXPECT_TRUE(d.pilot->Arrived()) << "still " << Flat(d.p.Position(), target) << " m away after " << took << " s";
  EXPECT_LE(Flat(d.p.Position(), target), d.pilot->arriveRadius + 1.0f);
  EXPECT_GE(d.pilot->PlannedTurns(), 2);
  EXPECT_EQ(d.pilot->Resets(), 0); // an open road: it never needed the reset
  EXPECT_GT(d.p.car->GetTransform().Up().y, 0.9f);
  // It came to rest there.
  d.p.Seconds(2);
  EXPECT_LT(d.p.car->Speed(), 1.0f);
  std::printf("autopilot: %.0f m of road (%.0f m as the crow flies) in %.1f s, %d turns, %d plans, %d reversals\n",
              driving, Flat(target, d.start), took, d.pilot->PlannedTurns(), d.pilot->Plans(), d.pilot->Reversals());
}

TEST(Autopilot, SameSeedSameTrajectoryWithTraffic) {
  auto run = [](std::vector<glm::vec3>& samples) {
    CityDrive d(7);
    auto* traffic = d.p.run->CreateObject("Traffic")->AddComponent<traffic::TrafficSimulation>();
    traffic->SetSeed(3);
    traffic->SetPlayer(&d.p.car->GetObject());
    d.DriveTo(d.TargetAway(400, 1), 25, &samples);
  };
  std::vector<glm::vec3> a, b;
  run(a);
  run(b);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "second " << i + 1;
  EXPECT_GT(glm::length(a.back() - a.front()), 50.0f); // it did drive
}

TEST(Autopilot, BacksOffAndResetsWhenStuck) {
  // Nose against a wall with the target behind it: it must back off, and when pushing on
  // keeps failing, press the reset, without ever moving the car itself.
  Proving p(vehicle::DriveBehavior::Fun);
  p.Ground(400);
  engine::Object* wall = p.run->CreateObject("Wall");
  wall->GetTransform().SetPosition({0, 2, 8});
  wall->AddComponent<physics::BoxCollider>()->SetSize({60, 4, 1});
  p.Car();
  auto pilot = std::make_shared<autopilot::Autopilot>(nullptr); // no city: straight at the target
  p.car->SetInputSource(pilot);
  pilot->SetTarget({0, 0, 40});
  p.Seconds(30);
  EXPECT_GE(pilot->Reversals(), 1);
  EXPECT_GE(pilot->Resets(), 1);
  EXPECT_FALSE(pilot->Arrived());
}

} // namespace
