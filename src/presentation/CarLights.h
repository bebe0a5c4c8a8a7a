#pragma once
// The lamps of a car: headlamps lit while the lights are on, rear lamps that glow dimly and
// brighten while the car brakes, reversing lamps lit while it drives backwards. Each lamp group
// is an object whose mesh renderer draws its lenses; this component gives each renderer its
// own material copy and sets how much it glows ("_Emission") late in every frame, from what the
// car's vehicle controller did in its last physics step. Without a controller (a car on show)
// the rear lamps stay dim. Scene data:
//
//   {"type": "CarLights", "headLights": 7001, "tailLights": 7002, "reverseLights": 7003}

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}
namespace vehicle {
class VehicleController;
}

class CarLights : public engine::Component {
public:
  engine::Ref<engine::Object> headLights;
  engine::Ref<engine::Object> tailLights;
  engine::Ref<engine::Object> reverseLights;
  bool lightsOn = true;
  float headGlow = 0.85f;  // headlamps while on
  float tailGlow = 0.5f;  // rear lamps while the lights are on and the car is not braking
  float brakeGlow = 1.0f;  // rear lamps while braking
  float reverseGlow = 0.9f;

  static void Describe(engine::TypeBuilder<CarLights>& t);

  void OnEnabled() override;
  void OnLateFrame() override;

  void SetLightsOn(bool on) { lightsOn = on; }
  // What the lamps show now (tests, the garage).
  bool Braking() const { return braking_; }
  bool Reversing() const { return reversing_; }

private:
  void Glow(engine::Object* lamp, float emission);

  engine::Ref<vehicle::VehicleController> controller_;
  bool braking_ = false;
  bool reversing_ = false;
};
