// The lamps follow the driving: dim rear lamps while cruising, bright while braking, the
// reversing lamps while driving backwards, headlamps off when the lights are switched off.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/ScriptedInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "presentation/CarLights.h"
#include "support/HeadlessEngine.h"

namespace {

constexpr double kStep = 1.0 / 50.0;

// A car on a long flat strip, driven by a script, stepped one physics step per frame.
struct Proving {
  Proving() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    vehicle::VehicleSettings::Reset();
    vehicle::PlayerInput::Instance().Clear();
    engine::Object* g = run->CreateObject("Ground");
    g->GetTransform().SetPosition({0, -0.5f, 1450});
    g->AddComponent<physics::BoxCollider>()->SetSize({400, 1, 3000});
    car = vehicle::CarBuilder::Build(run.engine(), vehicle::VehicleTuning{}, {0, 0.1f, 0});
    car->SetUsePlayerInput(false);
    script = std::make_shared<vehicle::ScriptedInput>();
    car->SetInputSource(script);
  }
  ~Proving() { vehicle::VehicleSettings::Reset(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) run->Step(kStep);
  }
  void Seconds(double s) { Steps(static_cast<int>(s / kStep + 0.5)); }
  template <class F>
  void Until(F&& done, double limit) {
    for (int n = 0; n < static_cast<int>(limit / kStep) && !done(); ++n) run->Step(kStep);
  }

  testsupport::HeadlessEngine run;
  vehicle::VehicleController* car = nullptr;
  std::shared_ptr<vehicle::ScriptedInput> script;
};

vehicle::DriveInput Throttle() { return {1, 0, 0, 0}; }
vehicle::DriveInput Brake() { return {0, 1, 0, 0}; }
vehicle::DriveInput Coast() { return {}; }

engine::Object* Lamp(Proving& p, const char* name) {
  engine::Object* o = p.run->CreateObject(name);
  o->GetTransform().SetParent(&p.car->GetTransform(), false);
  o->AddComponent<render::MeshRenderer>()->mesh = "Sphere";
  return o;
}

float Glow(engine::Object* lamp) { return lamp->GetComponent<render::MeshRenderer>()->SharedMaterial()->Emission(); }

TEST(CarLights, RearLampsBrightenWhileBrakingAndReversingLampsLightBackwards) {
  Proving p;
  engine::Object* head = Lamp(p, "HeadLights");
  engine::Object* tail = Lamp(p, "TailLights");
  engine::Object* back = Lamp(p, "ReverseLights");
  auto* lights = p.car->GetObject().AddComponent<CarLights>();
  lights->headLights = head;
  lights->tailLights = tail;
  lights->reverseLights = back;
  auto& drive = p.script;
  p.Seconds(0.5);

  drive->Hold(Throttle());
  p.Until([&] { return p.car->Speed() >= 40; }, 20);
  EXPECT_FALSE(lights->Braking());
  EXPECT_FLOAT_EQ(Glow(tail), lights->tailGlow);
  EXPECT_FLOAT_EQ(Glow(head), lights->headGlow);
  EXPECT_FLOAT_EQ(Glow(back), 0.0f);

  drive->Hold(Brake());
  p.Seconds(0.3);
  EXPECT_TRUE(lights->Braking());
  EXPECT_FLOAT_EQ(Glow(tail), lights->brakeGlow);
  // Each lamp has a material of its own: another car's lamps are not lit by this one's brakes.
  EXPECT_NE(tail->GetComponent<render::MeshRenderer>()->SharedMaterial(), head->GetComponent<render::MeshRenderer>()->SharedMaterial());

  // Held at a standstill the brake engages reverse: the car drives backwards, not braking.
  p.Until([&] { return p.car->ForwardSpeed() < -12; }, 20);
  EXPECT_TRUE(lights->Reversing());
  EXPECT_FALSE(lights->Braking());
  EXPECT_FLOAT_EQ(Glow(back), lights->reverseGlow);
  EXPECT_FLOAT_EQ(Glow(tail), lights->tailGlow);

  // The throttle while rolling backwards brakes: the rear lamps say so.
  drive->Hold(Throttle());
  p.Steps(2);
  EXPECT_TRUE(lights->Braking());

  lights->SetLightsOn(false);
  drive->Hold(Coast());
  p.Seconds(3);
  EXPECT_FLOAT_EQ(Glow(head), 0.0f);
  EXPECT_FLOAT_EQ(Glow(tail), 0.0f);
}

} // namespace
