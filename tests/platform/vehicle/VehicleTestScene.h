#pragma once
// The vehicle tests' proving ground: a headless engine with the real physics world, a long flat
// concrete strip (or a slope), and the default car on it, stepped one physics step per frame.

#include <cstdint>
#include <memory>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/DriveBehavior.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/ScriptedInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/PlatformEngine.h"

namespace vehicle_test {

constexpr double kStep = 1.0 / 50.0; // one physics step per frame

struct Proving {
  explicit Proving(vehicle::DriveBehavior behavior = vehicle::DriveBehavior::Fun, std::uint64_t seed = 1) : run(seed) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    vehicle::VehicleSettings::Reset();
    vehicle::VehicleSettings::SetBehavior(behavior);
    vehicle::PlayerInput::Instance().Clear();
  }
  ~Proving() { vehicle::VehicleSettings::Reset(); }

  // A flat strip, `length` metres along +z from z = -50, its top at y = 0.
  engine::Object* Ground(float length = 3000, float width = 400) {
    engine::Object* g = run->CreateObject("Ground");
    g->GetTransform().SetPosition({0, -0.5f, length * 0.5f - 50});
    g->AddComponent<physics::BoxCollider>()->SetSize({width, 1, length});
    return g;
  }
  // A plane through the origin rising along +z at `degrees`.
  engine::Object* Slope(float degrees) {
    engine::Object* g = run->CreateObject("Slope");
    const glm::quat tilt = glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0));
    g->GetTransform().SetPositionAndRotation(tilt * glm::vec3(0, -0.5f, 0), tilt);
    g->AddComponent<physics::BoxCollider>()->SetSize({200, 1, 400});
    return g;
  }
  vehicle::VehicleController* Car(const glm::vec3& at = {0, 0.1f, 0}, float heading = 0) {
    car = vehicle::CarBuilder::Build(run.engine(), vehicle::VehicleTuning{}, at, heading);
    car->SetUsePlayerInput(false);
    return car;
  }
  // Drives the car with a script from now on.
  std::shared_ptr<vehicle::ScriptedInput> Drive(vehicle::ScriptedInput script = {}) {
    auto s = std::make_shared<vehicle::ScriptedInput>(std::move(script));
    car->SetInputSource(s);
    return s;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) run->Step(kStep);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }
  // Runs until `done` or `limit` seconds; returns the seconds it took (or the limit).
  template <class F>
  double Until(F&& done, double limit) {
    int n = 0;
    const int max = static_cast<int>(limit / kStep);
    while (n < max && !done()) {
      run->Step(kStep);
      ++n;
    }
    return n * kStep;
  }
  glm::vec3 Position() const { return car->GetTransform().Position(); }
  // After a second at rest, up to 50 km/h, then full throttle and most of the lock held: in
  // the drift handling the rear lets go.
  void IntoPowerSlide();

  testsupport::PlatformEngine run;
  vehicle::VehicleController* car = nullptr;
};

inline vehicle::DriveInput Throttle(float t = 1, float steer = 0) { return {t, 0, steer, 0}; }
inline vehicle::DriveInput Brake(float b = 1) { return {0, b, 0, 0}; }
inline vehicle::DriveInput Coast() { return {}; }

inline void Proving::IntoPowerSlide() {
  Seconds(1);
  Drive()->Hold(Throttle());
  Until([&] { return car->Speed() >= 50; }, 20);
  Drive()->Hold(Throttle(1, 0.6f));
}

} // namespace vehicle_test
