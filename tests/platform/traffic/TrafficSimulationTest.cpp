// Traffic round the player in the shipped city, on the real physics world: cars appear only
// between the spawn distances, go beyond the despawn radius, never exceed the cap, keep to
// their lanes through crossings, stop behind a car standing ahead without touching it, and the
// same seed gives the same traffic. Also the city's static colliders, found by rays.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/traffic/City.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSimulation.h"
#include "support/PlatformEngine.h"

namespace {

using traffic::City;
using traffic::RoadGraph;
using traffic::TrafficCar;
using traffic::TrafficSimulation;

constexpr double kStep = 1.0 / 50.0; // one physics step per frame

float Flat(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Records what a car runs into, by name for that car and as a total over all instances. The total
// is static, so a test must zero it before counting.
class Bumps : public engine::Component {
public:
  std::map<std::string, int> with;
  void OnCollision(const physics::Collision& c) override {
    ++with[c.OtherObject().Name()];
    if (c.OtherObject().CompareTag(TrafficCar::kTag)) ++trafficCrashes;
  }
  static inline int trafficCrashes = 0; // between traffic cars, both sides counted
};

// A fresh engine with a city and an inactive traffic object: a test sets cap, radii or spawning
// first, then calls Start(). Pointers taken from it must not outlive the Scene.
struct Scene {
  explicit Scene(std::uint64_t seed = 1) : run(seed) {
    engine::Log::SetEchoLevel(engine::LogLevel::Warning);
    city = run->CreateObject("City")->AddComponent<City>();
    engine::Object* t = run->CreateObject("Traffic");
    t->SetActive(false); // as in the game: hidden until traffic is wanted
    traffic = t->AddComponent<TrafficSimulation>();
  }
  // Without solid the player is a bare position that can pass through buildings. The solid box is
  // 1.4 high around 0.75, so it spans 0.05 to 1.45, just clear of the road.
  engine::Object* MakePlayer(const glm::vec3& at, bool solid) {
    engine::Object* p = run->CreateObject("Player");
    p->GetTransform().SetPosition(at);
    if (solid) {
      auto* box = p->AddComponent<physics::BoxCollider>();
      box->SetSize({1.9f, 1.4f, 4.5f});
      box->SetCenter({0, 0.75f, 0});
      box->SetFriction(0.9f);
      p->AddComponent<physics::RigidBody>()->SetMass(1300);
    }
    traffic->SetPlayer(p);
    return p;
  }
  void Start() { traffic->GetObject().SetActive(true); }
  const RoadGraph& Graph() const { return city->Graph(); }
  // A long road lane heading the given way near the city's centre.
  int LongLane(glm::vec3 heading) const {
    const glm::vec3 centre(0.0f);
    int best = -1;
    float bestD = 1e9f;
    for (int id : Graph().RoadLanes()) {
      const auto& lane = Graph().GetLane(id);
      const glm::vec3 d = glm::normalize(lane.points.back() - lane.points.front());
      const float dist = glm::length(lane.points.front() - centre);
      // heading must have length 1: the dot product is then a cosine, and above 0.99 allows about
      // 8 degrees. The lane starting nearest the origin wins; -1 means none fits, so callers check
      // for it.
      if (glm::dot(d, heading) > 0.99f && lane.length > 60 && dist < bestD) {
        bestD = dist;
        best = id;
      }
    }
    return best;
  }
  testsupport::PlatformEngine run;
  City* city = nullptr;
  TrafficSimulation* traffic = nullptr;
};

TEST(City, StaticCollidersStandWhereTheLayoutSays) {
  Scene s;
  auto* world = physics::PhysicsWorld::Current();
  ASSERT_NE(world, nullptr);
  const auto& layout = s.city->Layout();
  s.run.Step(1, kStep);

  const traffic::CityLayout::Building* tower = nullptr;
  for (const auto& b : layout.blocks)
    for (const auto& g : b.buildings)
      if (!tower || g.height > tower->height) tower = &g;
  ASSERT_NE(tower, nullptr);
  const auto& ramp = layout.ramps.front();
  const auto corners = traffic::CityLayout::RampCorners(ramp);
  // The first two corners are the foot, the last two the top. On an even slope 0.75 of the way is
  // 0.75 of the height, so a 2 m ramp is hit at y 1.5. The vec2's y is the world's z.
  const glm::vec2 high = (corners[2] + corners[3]) * 0.5f, low = (corners[0] + corners[1]) * 0.5f;
  const glm::vec2 threeQuarters = low + (high - low) * 0.75f;

  struct Case {
    const char* what;
    glm::vec3 from, direction;
    const char* tag; // nullptr: nothing within 1 km
    float height;    // expected y of the hit (NAN: not checked)
  };
  // The road ray runs level at 1 m and fails if anything else stands before the wall. The last one
  // starts 500 m outside the bounds, where not even ground may be found.
  const Case cases[] = {
      {"ground under the spawn", {layout.spawn.x, 20, layout.spawn.z}, {0, -1, 0}, City::kGroundTag, 0.0f},
      {"roof of the tallest building", {tower->x, 500, tower->z}, {0, -1, 0}, City::kBuildingTag, tower->height},
      {"ramp three quarters up", {threeQuarters.x, 20, threeQuarters.y}, {0, -1, 0}, City::kRampTag, ramp.height * 0.75f},
      {"along a road to the city's edge", {layout.columns[4] + 2, 1, layout.rows[0]}, {0, 0, 1}, City::kWallTag, NAN},
      {"from the sky beyond the edge", {layout.Bounds().max.x + 500, 20, 0}, {0, -1, 0}, nullptr, NAN},
  };
  for (const Case& c : cases) {
    physics::QueryFilter filter;
    filter.maxDistance = 1000;
    const auto hit = world->Raycast(c.from, c.direction, filter);
    if (!c.tag) {
      EXPECT_FALSE(hit.has_value()) << c.what;
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << c.what;
    EXPECT_EQ(hit->object->Tag(), c.tag) << c.what;
    if (!std::isnan(c.height)) {
      EXPECT_NEAR(hit->point.y, c.height, 0.05f) << c.what;
    }
  }
}

struct RadiusCase {
  const char* what;
  int cap;
  float minSpawn, spawn, despawn;
  float playerSpeed; // m/s, across the city through the blocks
};

TEST(TrafficSimulation, CarsStayWithinTheirRadiiAndCapAndKeepToTheirLanes) {
  const RadiusCase cases[] = {
      {"default settings, player crossing the city", 40, 45, 160, 220, 12},
      {"small cap and tight radii, player standing", 10, 20, 70, 100, 0},
  };
  for (const RadiusCase& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s(3);
    const auto& layout = s.city->Layout();
    // Halfway between two rows, so the moving player cuts through the blocks; at 12 m/s it covers
    // 480 m in 40 seconds and leaves cars behind to be removed.
    const float z = (layout.rows[3] + layout.rows[4]) * 0.5f;
    glm::vec3 playerPos(c.playerSpeed > 0 ? layout.columns[1] : layout.columns[4] + 20, 0, z);
    engine::Object* player = s.MakePlayer(playerPos, false);
    // A cap of 40 is not set, so the first case runs on the built-in value, which the next line
    // confirms on a fresh object.
    if (c.cap != 40) s.traffic->SetMaxCars(c.cap);
    EXPECT_EQ(TrafficSimulation().MaxCars(), 40);
    s.traffic->SetRadii(c.minSpawn, c.spawn, c.despawn);
    s.Start();

    std::set<std::string> seen; // names are never reused
    Bumps::trafficCrashes = 0;
    int maxLive = 0, offLane = 0, onConnector = 0;
    double speedSum = 0;
    long samples = 0;
    for (int frame = 0; frame < 50 * 40; ++frame) {
      playerPos.x += c.playerSpeed * static_cast<float>(kStep);
      player->GetTransform().SetPosition(playerPos);
      s.run.Step(1, kStep);
      ASSERT_LE(s.traffic->LiveCars(), c.cap);
      maxLive = std::max(maxLive, s.traffic->LiveCars());
      for (const TrafficCar* car : s.traffic->Cars()) {
        const glm::vec3 at = car->GetTransform().Position();
        const float d = Flat(at, playerPos);
        EXPECT_LE(d, c.despawn + 1.0f);
        // True only for a name not seen before, so the spawn distances are checked once per car,
        // in its first frame; later it may come closer or fall back. The 1 m of slack allows for
        // movement within a step, such as the player's 0.24 m.
        if (seen.insert(car->GetObject().Name()).second) {
          car->GetObject().AddComponent<Bumps>();
          EXPECT_GE(d, c.minSpawn - 1.0f);
          EXPECT_LE(d, c.spawn + 1.0f);
        }
        // Compares where lane and distance say the car is with where its body is; over 1 m apart,
        // or knocked, counts as off the lane.
        const auto here = s.Graph().PointAt(car->Lane(), car->Distance());
        if (car->Knocked() || Flat(here.position, at) > 1.0f) ++offLane;
        if (s.Graph().GetLane(car->Lane()).kind == RoadGraph::LaneKind::Connector) ++onConnector;
        speedSum += glm::length(car->Body()->Velocity());
        ++samples;
      }
    }
    EXPECT_EQ(Bumps::trafficCrashes, 0);
    EXPECT_EQ(maxLive, c.cap);
    EXPECT_EQ(offLane, 0);
    EXPECT_GT(onConnector, 0); // cars went through crossings
    // A mean over every car in every frame, waiting ones included: traffic stuck in a jam would
    // keep to lanes and radii but fail here.
    EXPECT_GT(speedSum / static_cast<double>(samples), 4.0);
    if (c.playerSpeed > 0) {
      EXPECT_GT(s.traffic->RemovedTotal(), 0u);
    }
    EXPECT_EQ(s.traffic->SpawnedTotal() - s.traffic->RemovedTotal(), static_cast<std::uint64_t>(s.traffic->LiveCars()));
  }
}

enum class Obstacle { ParkedBox, HeldTrafficCar, PlayerCar };

TEST(TrafficSimulation, StopsBehindACarStandingAheadWithoutTouchingIt) {
  const struct {
    const char* what;
    Obstacle obstacle;
    float followerSpeed;
  } cases[] = {
      {"a parked car", Obstacle::ParkedBox, 13},
      {"traffic braking to a stop", Obstacle::HeldTrafficCar, 13},
      {"the player's car", Obstacle::PlayerCar, 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s(9);
    s.traffic->SetAutoSpawn(false);
    s.Start();
    s.run.Step(1, kStep);
    const int lane = s.LongLane({0, 0, 1});
    ASSERT_GE(lane, 0);
    const auto& l = s.Graph().GetLane(lane);
    // The lane is longer than 60 m and the follower starts at 3, so an obstacle 6 m from the end
    // leaves it more than 51 m to stop in.
    const auto front = s.Graph().PointAt(lane, l.length - 6);
    engine::Object* obstacle = nullptr;
    switch (c.obstacle) {
    case Obstacle::ParkedBox:
      obstacle = s.run->CreateObject("Parked");
      // The box is not turned, so its 4.4 m length lies along z; it fits the lane because that was
      // asked to run along z.
      obstacle->GetTransform().SetPosition(front.position);
      obstacle->AddComponent<physics::BoxCollider>()->SetSize({1.8f, 1.5f, 4.4f});
      obstacle->GetComponent<physics::BoxCollider>()->SetCenter({0, 0.76f, 0});
      obstacle->AddComponent<physics::RigidBody>()->SetMass(1200);
      break;
    case Obstacle::HeldTrafficCar: {
      // Spawned at 8 m/s and held before the next step, so the follower meets a car that still has
      // speed to lose.
      TrafficCar* lead = s.traffic->SpawnCar(s.Graph().PointAt(lane, l.length * 0.5f), 8);
      lead->SetHeld(true);
      obstacle = &lead->GetObject();
      break;
    }
    case Obstacle::PlayerCar:
      obstacle = s.MakePlayer(front.position, true);
      break;
    }
    TrafficCar* follower = s.traffic->SpawnCar(s.Graph().PointAt(lane, 3), c.followerSpeed);
    ASSERT_NE(follower, nullptr);
    auto* bumps = follower->GetObject().AddComponent<Bumps>();
    s.run.Step(50 * 15, kStep);
    EXPECT_EQ(bumps->with[obstacle->Name()], 0);
    EXPECT_LT(glm::length(follower->Body()->Velocity()), 0.3f);
    // Centre distance less about half a length of each car, the boxes here being 4.4 and 4.5 m
    // long. The limits accept centres 5.45 to 12.45 m apart: no touching, but no stopping far
    // short either.
    const float gap = Flat(follower->GetTransform().Position(), obstacle->GetTransform().Position()) - 4.45f;
    EXPECT_GT(gap, 1.0f);
    EXPECT_LT(gap, 8.0f);
    EXPECT_FALSE(follower->Knocked());
  }
}

// The part of a traffic car's detailed look (made by the traffic) with this name.
engine::Object* Part(TrafficCar& car, const std::string& name, const char* look = "Near") {
  // Searches exactly two levels down, the looks and then their parts, hidden ones included;
  // nullptr if either name is missing.
  for (engine::Transform* g : car.GetTransform().Children())
    if (g->GetObject().Name() == look)
      for (engine::Transform* c : g->Children())
        if (c->GetObject().Name() == name) return &c->GetObject();
  return nullptr;
}

TEST(TrafficSimulation, CarsComeInBodyKindsAndPaintsWithADriverAndBrakeLights) {
  Scene s(4);
  s.traffic->SetAutoSpawn(false);
  s.Start();
  s.run.Step(1, kStep);
  const int lane = s.LongLane({0, 0, 1});
  ASSERT_GE(lane, 0);
  std::set<std::string> kinds;
  std::set<std::vector<float>> paints;
  std::vector<TrafficCar*> cars;
  // Ten cars standing from 8 m to 8 + 9 * 5.5 = 57.5 m, which fits because LongLane only returns
  // lanes over 60 m. A higher index is further ahead.
  for (int i = 0; i < 10; ++i) {
    TrafficCar* car = s.traffic->SpawnCar(s.Graph().PointAt(lane, 8.0f + 5.5f * static_cast<float>(i)), 0);
    ASSERT_NE(car, nullptr);
    cars.push_back(car);
    engine::Object* body = Part(*car, "Body");
    ASSERT_NE(body, nullptr);
    auto* r = body->GetComponent<render::MeshRenderer>();
    kinds.insert(r->mesh);
    const glm::vec4 paint = r->SharedMaterial()->Color();
    paints.insert({paint.r, paint.g, paint.b});
    EXPECT_GT(r->SharedMaterial()->Reflect(), 0.0f); // a clear coat
    ASSERT_NE(Part(*car, "Driver"), nullptr);
    EXPECT_GT(Part(*car, "Driver")->GetComponent<render::MeshRenderer>()->GetMesh()->TriangleCount(), 0u);
    ASSERT_NE(Part(*car, "Glass"), nullptr);
    ASSERT_NE(Part(*car, "TailLights"), nullptr);
    // A soft shadow patch the size of its body.
    const auto* blob = car->GetObject().GetComponent<render::BlobShadow>();
    ASSERT_NE(blob, nullptr);
    EXPECT_GT(blob->size.y, blob->size.x);
    EXPECT_GT(blob->size.x, 1.5f);
  }
  EXPECT_GE(kinds.size(), 4u);
  // Near the player the detailed look shows; the coarse one waits hidden.
  for (const char* look : {"Far", "Distant"}) {
    ASSERT_NE(Part(*cars[0], "Body", look), nullptr);
    EXPECT_FALSE(Part(*cars[0], "Body", look)->ActiveInHierarchy());
  }
  // Whichever look shows, one rough stand-in casts the car's shadow and the looks cast none.
  auto* caster = cars[0]->GetObject().GetComponent<render::MeshRenderer>();
  ASSERT_NE(caster, nullptr);
  EXPECT_TRUE(caster->shadowsOnly);
  EXPECT_LT(caster->GetMesh()->TriangleCount() * 5, Part(*cars[0], "Body")->GetComponent<render::MeshRenderer>()->GetMesh()->TriangleCount());
  for (const char* look : {"Near", "Far", "Distant"})
    EXPECT_FALSE(Part(*cars[0], "Body", look)->GetComponent<render::MeshRenderer>()->castShadows) << look;
  EXPECT_TRUE(Part(*cars[0], "Body")->ActiveInHierarchy());
  EXPECT_GE(paints.size(), 8u);
  // A car held at a standstill shows its brake lights; one cruising on an open lane does not.
  const auto glow = [&](TrafficCar* car) {
    return Part(*car, "TailLights")->GetComponent<render::MeshRenderer>()->SharedMaterial()->Emission();
  };
  cars.front()->SetHeld(true);
  // Clears the lane ahead of cars[1], which stands 5.5 m in front of the held cars[0], so that it
  // can drive off. Pointers from index 2 on must not be used after this.
  for (std::size_t i = 2; i < cars.size(); ++i) s.traffic->GetEngine().Destroy(&cars[i]->GetObject());
  s.run.Step(50 * 2, kStep);
  EXPECT_GT(glow(cars[0]), 0.9f);
  EXPECT_GT(glm::length(cars[1]->Body()->Velocity()), 2.0f);
  // Dimmer than when braking, but not out. Both cars are read at the same moment, so they cannot
  // be sharing one tail-light material.
  EXPECT_LT(glow(cars[1]), 0.6f);
  EXPECT_GT(glow(cars[1]), 0.0f);
}

// LookAt takes the distance and the look now shown, 0 nearest to 2 furthest, and switches outwards
// later than it switches back. Look 0 still holds at 58 m and has gone at 62, while look 1 still
// holds at 52 and yields at 48, so a car hovering around 55 m does not flicker. The second
// boundary behaves alike around 110 m, and 300 m from look 0 skips straight to 2.
TEST(TrafficSimulation, EachLookShowsInItsOwnRangeOfDistancesAndKeepsItNearABoundary) {
  const struct {
    float metres;
    int shown, expected;
  } cases[] = {{0, 0, 0},    {58, 0, 0},   {62, 0, 1},   {52, 1, 1},    {48, 1, 0},   {112, 1, 1},
               {118, 1, 2},  {108, 2, 2},  {102, 2, 1},  {300, 0, 2},   {10, 2, 0},   {80, 2, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(TrafficSimulation::LookAt(c.metres, c.shown), c.expected) << c.metres << " m, showing " << c.shown;
}

TEST(TrafficSimulation, SameSeedSameTraffic) {
  // Each call builds a whole new Scene, so no cars carry over between runs. Names and positions
  // are copied out because the cars go with the Scene when the call ends.
  auto run = [](std::uint64_t seed) {
    Scene s(seed);
    const auto& layout = s.city->Layout();
    s.MakePlayer({layout.spawn.x, 0, layout.spawn.z}, false);
    s.Start();
    s.run.Step(50 * 20, kStep);
    std::vector<std::pair<std::string, glm::vec3>> out;
    for (const TrafficCar* car : s.traffic->Cars()) out.emplace_back(car->GetObject().Name(), car->GetTransform().Position());
    return out;
  };
  const auto a = run(21);
  ASSERT_EQ(a.size(), 40u);
  const auto b = run(21);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first);
    EXPECT_EQ(a[i].second.x, b[i].second.x); // bit for bit
    EXPECT_EQ(a[i].second.z, b[i].second.z);
  }
  const auto other = run(22);
  bool differs = other.size() != a.size();
  // Stops at the first difference. Unequal sizes set differs beforehand, so the loop then never
  // starts and other[i] stays in range.
  for (std::size_t i = 0; !differs && i < a.size(); ++i) differs = a[i].second != other[i].second;
  EXPECT_TRUE(differs);
}

} // namespace
