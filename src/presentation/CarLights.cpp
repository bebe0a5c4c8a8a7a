/*
 * Turns the vehicle controller's state into a glow for three lamp groups late in each frame.
 * OnEnabled finds the controller on the same object and runs one update at once, so the lamps do
 * not wait for the first late frame.
 */
#include "presentation/CarLights.h"

#include "platform/engine/Object.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"

void CarLights::Describe(engine::TypeBuilder<CarLights>& t) {
  t.Field("headLights", &CarLights::headLights)
      .Field("tailLights", &CarLights::tailLights)
      .Field("reverseLights", &CarLights::reverseLights)
      .Field("lightsOn", &CarLights::lightsOn)
      .Field("headGlow", &CarLights::headGlow)
      .Field("tailGlow", &CarLights::tailGlow)
      .Field("brakeGlow", &CarLights::brakeGlow)
      .Field("reverseGlow", &CarLights::reverseGlow);
  t.Method("SetLightsOn", &CarLights::SetLightsOn);
}

void CarLights::OnEnabled() {
  controller_ = GetObject().GetComponent<vehicle::VehicleController>();
  OnLateFrame();
}

void CarLights::OnLateFrame() {
  const vehicle::VehicleController* car = controller_.Get();
  braking_ = car && car->IsBraking();
  // A car that reports reversing but still moves forward at 0.5 or more keeps these lamps dark.
  reversing_ = car && car->IsReversing() && car->ForwardSpeed() < 0.5f;
  Glow(headLights.Get(), lightsOn ? headGlow : 0.0f);
  // Braking wins over the switch, so the rear lamps reach brakeGlow even with the lights off.
  Glow(tailLights.Get(), braking_ ? brakeGlow : lightsOn ? tailGlow : 0.0f);
  Glow(reverseLights.Get(), reversing_ ? reverseGlow : 0.0f);
}

void CarLights::Glow(engine::Object* lamp, float emission) {
  if (!lamp) return;
  auto* renderer = lamp->GetComponent<render::MeshRenderer>();
  if (!renderer) return;
  const std::shared_ptr<render::Material>& material = renderer->MaterialInstance();
  // Exact comparison is enough, since the same stored values come back each frame; unchanged lamps
  // cost no write.
  if (material->Emission() != emission) material->SetFloat(render::Material::kEmission, emission);
}
