/*
 * Each frame finds the player's car, then copies its speed and fuel into whichever widgets are
 * set. The car found is remembered in car_ and searched for again only when it is gone, disabled
 * or no longer driven by the player. Without a car the widgets keep what they last showed.
 */
#include "platform/vehicle/Dashboard.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace vehicle {

void Dashboard::OnFrame() {
  VehicleController* car = car_.Get();
  if (!car || !car->IsEffectivelyEnabled() || !car->UsesPlayerInput()) {
    car = nullptr;
    for (VehicleController* c : VehicleController::Enabled(GetEngine()))
      if (c->UsesPlayerInput()) {
        car = c;
        break;
      }
    // Stored even when null, so Car() does not go on returning a car that no longer qualifies.
    car_ = car;
    if (!car) return;
  }
  if (ui::Text* text = speedText.Get()) {
    const int speed = static_cast<int>(std::lround(std::abs(car->Speed())));
    // The text is rebuilt only when the rounded speed changes. shownSpeed_ starts at -1, which no
    // absolute speed can equal, so the first frame writes it.
    if (speed != shownSpeed_) {
      text->text = std::to_string(speed) + speedSuffix;
      shownSpeed_ = speed;
    }
  }
  const float share = dialMaxSpeed > 0 ? std::clamp(std::abs(car->Speed()) / dialMaxSpeed, 0.0f, 1.0f) : 0.0f;
  if (ui::Image* dial = speedDial.Get()) {
    dial->SetFillAmount(share * dialSweep);
    // The threshold is a share of dialMaxSpeed, not of a full turn: with the defaults the colour
    // changes at 0.8 * 200 = 160.
    dial->color = share >= dialHighFrom ? dialHighColor : dialColor;
  }
  // With the defaults, speed 100 is share 0.5, so the angle is 135 - 0.5 * 0.75 * 360 = 0 and the
  // needle points straight up.
  if (ui::Image* needle = speedNeedle.Get())
    needle->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, needleZero - share * dialSweep * 360.0f});
  if (ui::Image* gauge = fuelGauge.Get()) {
    const float capacity = car->TankCapacity();
    // A car without tank capacity reads as empty, which also avoids dividing by zero.
    const float level = capacity > 0 ? car->FuelLevel() / capacity : 0.0f;
    gauge->SetFillAmount(level);
    gauge->color = level < 0.2f ? lowFuelColor : fuelColor;
  }
}

void Dashboard::Describe(engine::TypeBuilder<Dashboard>& t) {
  t.Field("speedText", &Dashboard::speedText)
      .Field("fuelGauge", &Dashboard::fuelGauge)
      .Field("fuelColor", &Dashboard::fuelColor)
      .Field("lowFuelColor", &Dashboard::lowFuelColor)
      .Field("speedDial", &Dashboard::speedDial)
      .Field("speedNeedle", &Dashboard::speedNeedle)
      .Field("needleZero", &Dashboard::needleZero)
      .Field("speedSuffix", &Dashboard::speedSuffix)
      .Field("dialMaxSpeed", &Dashboard::dialMaxSpeed)
      .Field("dialSweep", &Dashboard::dialSweep)
      .Field("dialHighFrom", &Dashboard::dialHighFrom)
      .Field("dialColor", &Dashboard::dialColor)
      .Field("dialHighColor", &Dashboard::dialHighColor);
}

} // namespace vehicle
