// One physics frame of the shipped city with 40 traffic cars round a player car, next to a bare
// Bullet world stepping the same bodies against the same scenery in this program: the gap is
// what our physics layer and the traffic driving (lane following, leaders, one ray per car)
// cost on top of Bullet's own step.
//
//   ./build/bin/bench_traffic --benchmark_min_time=0.5
//
// Besides the table it prints, at the end, the line
//   traffic frame X us vs bare Bullet Y us, ratio Z
//
// Benchmarks:
//   BM_TrafficFrame       Engine::Step of one 1/50 s frame: traffic hooks, physics world step
//   BM_BareBulletStep     btDiscreteDynamicsWorld::stepSimulation of the same bodies and shapes,
//                         each car pushed along its heading as the traffic does
//
// The player car is a plain dynamic box for now (MakePlayerCar); when the vehicle controller's
// car exists, build that one there and both sides of the comparison get its raycast vehicle.

#include <benchmark/benchmark.h>

#include "BareCityWorld.h"
#include "RatioReport.h"

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/City.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSimulation.h"

namespace {

constexpr double kStep = 1.0 / 50.0;

// Hook: the player's car. A box of a saloon's size and mass until the vehicle controller lands.
engine::Object* MakePlayerCar(engine::Engine& e, const glm::vec3& at) {
  engine::Object* p = e.CreateObject("Player");
  p->GetTransform().SetPosition(at);
  auto* box = p->AddComponent<physics::BoxCollider>();
  box->SetSize({1.9f, 1.4f, 4.5f});
  box->SetCenter({0, 0.75f, 0});
  p->AddComponent<physics::RigidBody>()->SetMass(1300);
  return p;
}

struct TrafficScene {
  TrafficScene() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Random::Seed(1);
    e = std::make_unique<engine::Engine>();
    e->AddSystem<physics::PhysicsWorld>();
    city = e->CreateObject("City")->AddComponent<traffic::City>();
    const auto& layout = city->Layout();
    player = MakePlayerCar(*e, {layout.spawn.x, 0, layout.spawn.z});
    engine::Object* t = e->CreateObject("Traffic");
    traffic = t->AddComponent<traffic::TrafficSimulation>();
    traffic->SetSeed(7);
    traffic->SetPlayer(player);
    for (int i = 0; i < 50 * 10 && traffic->LiveCars() < 40; ++i) e->Step(kStep);
    e->Step(kStep);
  }
  std::unique_ptr<engine::Engine> e;
  traffic::City* city = nullptr;
  traffic::TrafficSimulation* traffic = nullptr;
  engine::Object* player = nullptr;
};

void BM_TrafficFrame(benchmark::State& state) {
  TrafficScene s;
  for (auto _ : state) s.e->Step(kStep);
  state.counters["cars"] = s.traffic->LiveCars();
  state.counters["bodies"] = physics::PhysicsWorld::Current()->BodyCount();
}
BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMicrosecond);

// The same scenery and bodies, straight in Bullet, plus the player as one more box car.
struct BareWorld : BareCityWorld {
  explicit BareWorld(const TrafficScene& s) : BareCityWorld(s.city->Layout(), s.traffic->Cars()) { PlaceCar(*s.player, 1300); }
  void Step() {
    PushCars(kStep);
    world.stepSimulation(static_cast<btScalar>(kStep), 0);
  }
};

void BM_BareBulletStep(benchmark::State& state) {
  TrafficScene s;
  BareWorld bare(s);
  for (int i = 0; i < 10; ++i) bare.Step();
  for (auto _ : state) bare.Step();
  state.counters["cars"] = static_cast<double>(bare.cars.size());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RatioReport::Main(argc, argv, "traffic frame", "BM_TrafficFrame", "BM_BareBulletStep"); }
