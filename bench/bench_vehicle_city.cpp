// One physics frame of the generated city with the player's car (the vehicle controller on
// Bullet's raycast vehicle, driven by the built-in driver) and 40 traffic cars round it, next
// to a bare Bullet world stepping the same bodies against the same scenery in this program:
// the same 40 boxes pushed along their headings and the player's car as Bullet's own raycast
// vehicle with its default wheel raycaster. The ratio is what our layers cost on top of
// Bullet's own step: the engine's frame, the physics world's bookkeeping and events, the
// traffic driving and the vehicle controller with its input.
//
//   ./build/bin/bench_vehicle_city --benchmark_min_time=0.5
//
// Besides the table it prints, at the end, the line
//   city frame X us vs bare Bullet Y us, ratio Z
//
// Benchmarks:
//   BM_CityFrameWithPlayerCar  Engine::Step of one 1/50 s frame
//   BM_BareBulletCity          btDiscreteDynamicsWorld::stepSimulation of the same bodies

#include <benchmark/benchmark.h>

#include "BareCityWorld.h"
#include "RatioReport.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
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
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/City.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSimulation.h"
#include "platform/autopilot/Autopilot.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {

constexpr double kStep = 1.0 / 50.0;

struct CityScene {
  CityScene() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    engine::Random::Seed(1);
    vehicle::VehicleSettings::Reset();
    e = std::make_unique<engine::Engine>();
    e->AddSystem<physics::PhysicsWorld>();
    city = e->CreateObject("City")->AddComponent<traffic::City>();
    const auto& layout = city->Layout();
    car = vehicle::CarBuilder::Build(*e, vehicle::VehicleTuning{}, {layout.spawn.x, 0.05f, layout.spawn.z}, layout.spawn.heading);
    car->SetUsePlayerInput(false);
    pilot = std::make_shared<autopilot::Autopilot>(city);
    car->SetInputSource(pilot);
    // A far corner of the city: the car drives the whole time the benchmark runs.
    const auto bounds = layout.Bounds();
    pilot->SetTarget({bounds.min.x + 20, 0, bounds.min.y + 20});
    engine::Object* t = e->CreateObject("Traffic");
    traffic = t->AddComponent<traffic::TrafficSimulation>();
    traffic->SetSeed(7);
    traffic->SetPlayer(&car->GetObject());
    traffic->SetPlayerLength(car->Tuning().bodySize.z);
    for (int i = 0; i < 50 * 10 && traffic->LiveCars() < 40; ++i) e->Step(kStep);
    e->Step(kStep);
  }
  std::unique_ptr<engine::Engine> e;
  traffic::City* city = nullptr;
  traffic::TrafficSimulation* traffic = nullptr;
  vehicle::VehicleController* car = nullptr;
  std::shared_ptr<autopilot::Autopilot> pilot;
};

void BM_CityFrameWithPlayerCar(benchmark::State& state) {
  CityScene s;
  for (auto _ : state) s.e->Step(kStep);
  state.counters["cars"] = s.traffic->LiveCars();
  state.counters["bodies"] = physics::PhysicsWorld::Current()->BodyCount();
  state.counters["player_kmh"] = s.car->Speed();
}
BENCHMARK(BM_CityFrameWithPlayerCar)->Unit(benchmark::kMicrosecond);

// The same scenery and traffic, straight in Bullet, with the player's car as Bullet's own
// raycast vehicle.
struct BareWorld : BareCityWorld {
  explicit BareWorld(const CityScene& s) : BareCityWorld(s.city->Layout(), s.traffic->Cars()) { AddPlayer(*s.car); }

  // The player's car as Bullet's own raycast vehicle: the same box, mass, centre of mass and
  // wheels, with Bullet's default wheel raycaster.
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  void AddPlayer(const vehicle::VehicleController& car) {
    const vehicle::VehicleTuning& numbers = car.Tuning();
    auto compound = std::make_unique<btCompoundShape>();
    shapes.push_back(std::make_unique<btBoxShape>(physics::ToBullet(numbers.bodySize * 0.5f)));
    btTransform local;
    local.setIdentity();
    local.setOrigin(physics::ToBullet(numbers.bodyCenter - numbers.centerOfMass));
    compound->addChildShape(local, shapes.back().get());
    const engine::Transform& t = car.GetTransform();
    btTransform at = physics::ToBullet(t.TransformPoint(numbers.centerOfMass), t.Rotation());
    btRigidBody* body = Add(compound.get(), at, numbers.mass);
    shapes.push_back(std::move(compound));
    body->setActivationState(DISABLE_DEACTIVATION);
    raycaster = std::make_unique<btDefaultVehicleRaycaster>(&world);
    tuning.m_suspensionStiffness = numbers.suspensionStiffness;
    tuning.m_suspensionCompression = numbers.dampingCompression;
    tuning.m_suspensionDamping = numbers.dampingRelaxation;
    tuning.m_frictionSlip = 1.6f;
    vehicle = std::make_unique<btRaycastVehicle>(tuning, body, raycaster.get());
    vehicle->setCoordinateSystem(0, 1, 2);
    for (int i = 0; i < car.Bullet()->getNumWheels(); ++i) {
      const btWheelInfo& w = car.Bullet()->getWheelInfo(i);
      vehicle->addWheel(w.m_chassisConnectionPointCS, w.m_wheelDirectionCS, w.m_wheelAxleCS, w.m_suspensionRestLength1,
                        w.m_wheelsRadius, tuning, w.m_bIsFrontWheel);
    }
    world.addAction(vehicle.get());
  }

  void Step() {
    // Each traffic car pushed to 10 m/s along its heading, as the traffic's velocity control
    // does; the player's car on a steady throttle.
    PushCars(kStep);
    for (int w = 2; w < vehicle->getNumWheels(); ++w) vehicle->applyEngineForce(1500, w);
    world.stepSimulation(static_cast<btScalar>(kStep), 0);
  }
};

void BM_BareBulletCity(benchmark::State& state) {
  CityScene s;
  BareWorld bare(s);
  for (int i = 0; i < 10; ++i) bare.Step();
  for (auto _ : state) bare.Step();
  state.counters["cars"] = static_cast<double>(bare.cars.size());
}
BENCHMARK(BM_BareBulletCity)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return RatioReport::Main(argc, argv, "city frame", "BM_CityFrameWithPlayerCar", "BM_BareBulletCity"); }
