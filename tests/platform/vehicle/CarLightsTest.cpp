// The lamps follow the driving: dim rear lamps while cruising, bright while braking, the
// reversing lamps while driving backwards, headlamps off when the lights are switched off.

#include <gtest/gtest.h>

#include "VehicleTestScene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarLights.h"

namespace {

using namespace vehicle_test;

engine::Object* Lamp(Proving& p, const char* name) {
  engine::Object* o = p.run->CreateObject(name);
  o->GetTransform().SetParent(&p.car->GetTransform(), false);
  o->AddComponent<render::MeshRenderer>()->mesh = "Sphere";
  return o;
}

float Glow(engine::Object* lamp) { return lamp->GetComponent<render::MeshRenderer>()->SharedMaterial()->Emission(); }

TEST(CarLights, RearLampsBrightenWhileBrakingAndReversingLampsLightBackwards) {
  Proving p;
  p.Ground();
  p.Car();
  engine::Object* head = Lamp(p, "HeadLights");
  engine::Object* tail = Lamp(p, "TailLights");
  engine::Object* back = Lamp(p, "ReverseLights");
  auto* lights = p.car->GetObject().AddComponent<vehicle::CarLights>();
  lights->headLights = head;
  lights->tailLights = tail;
  lights->reverseLights = back;
  auto drive = p.Drive();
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
