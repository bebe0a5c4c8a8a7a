// The dashboard shows the player's car: its speed as text, on a dial and by a needle, and its tank as a gauge
// that turns to the low-fuel colour below a fifth; a car driven by other input is not the
// player's.

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Dashboard.h"
#include "VehicleTestScene.h"

namespace vehicle {
namespace {

using vehicle_test::Proving;
using vehicle_test::Throttle;

TEST(Dashboard, ShowsThePlayersSpeedAndFuel) {
  Proving p;
  p.Ground();
  engine::Object* hud = p.run->CreateObject("dashboard");
  auto* dash = hud->AddComponent<Dashboard>();
  auto* speed = p.run->CreateObject("txtSpeed")->AddComponent<ui::Text>();
  auto* gauge = p.run->CreateObject("imgFuel")->AddComponent<ui::Image>();
  gauge->fillMethod = ui::FillMethod::Horizontal;
  auto* dial = p.run->CreateObject("imgSpeedDial")->AddComponent<ui::Image>();
  dial->fillMethod = ui::FillMethod::Radial360;
  dash->speedText = speed;
  dash->fuelGauge = gauge;
  dash->speedDial = dial;
  auto* needle = p.run->CreateObject("imgSpeedNeedle")->AddComponent<ui::Image>();
  dash->speedNeedle = needle;
  dash->dialMaxSpeed = 50; // so the test's 40 km/h lies past the dial's high mark

  p.Car(); // driven by a script: not the player's
  p.Seconds(1);
  EXPECT_EQ(dash->Car(), nullptr);
  p.car->SetUsePlayerInput(true);
  p.Drive()->Hold(Throttle());
  p.Until([&] { return p.car->Speed() >= 40; }, 20);
  p.Seconds(0.6);
  ASSERT_EQ(dash->Car(), p.car);
  const int shown = std::stoi(speed->text);
  EXPECT_NEAR(shown, p.car->Speed(), 3.0f);
  EXPECT_NE(speed->text.find(" km/h"), std::string::npos);
  EXPECT_NEAR(gauge->FillAmount(), p.car->FuelLevel() / p.car->TankCapacity(), 1e-4f);
  EXPECT_EQ(gauge->color, dash->fuelColor);
  // The dial sweeps its share of three quarters of a turn, in the high colour past 80 %.
  const float share = std::min(p.car->Speed() / 50.0f, 1.0f);
  EXPECT_NEAR(dial->FillAmount(), share * 0.75f, 0.03f);
  EXPECT_EQ(dial->color, share >= 0.8f ? dash->dialHighColor : dash->dialColor);
  // The needle, drawn pointing up, turns clockwise from the bottom left (135 degrees
  // counter-clockwise) by the same share of the sweep: at the top at two thirds of it.
  EXPECT_NEAR(std::remainder(needle->GetTransform().LocalEulerAngles().z - (135.0f - share * 270.0f), 360.0f), 0.0f, 6.0f);

  p.car->SetFuelLevel(p.car->TankCapacity() * 0.1f);
  p.Steps(1);
  EXPECT_NEAR(gauge->FillAmount(), 0.1f, 0.01f);
  EXPECT_EQ(gauge->color, dash->lowFuelColor);
}

} // namespace
} // namespace vehicle
