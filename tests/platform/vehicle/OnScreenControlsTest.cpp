// The on-screen controls show the set of the chosen input style and hide the others', leaving
// unlisted controls (the pedals) alone; a change of style is followed within a frame.

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/vehicle/InputStyle.h"
#include "platform/vehicle/OnScreenControls.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/PlatformEngine.h"

namespace vehicle {
namespace {

TEST(OnScreenControlsTest, ShowsTheChosenStylesControls) {
  VehicleSettings::Reset();
  testsupport::PlatformEngine h;
  engine::Object* root = h->CreateObject("mobileControls");
  auto child = [&](const char* name) {
    engine::Object* o = h->CreateObject(name);
    o->GetTransform().SetParent(&root->GetTransform(), false);
    return o;
  };
  engine::Object* arrows = child("steerLeft");
  engine::Object* wheel = child("steeringWheel");
  engine::Object* tiltHint = child("tiltHint");
  engine::Object* pedal = child("gasPedal");
  engine::Object* handbrake = child("handbrake"); // with the wheel and with tilt
  wheel->SetActive(false);
  auto* controls = root->AddComponent<OnScreenControls>();
  controls->buttonsStyle = {arrows};
  controls->wheelStyle = {wheel, handbrake};
  controls->tiltStyle = {tiltHint, handbrake};

  struct Case {
    MobileInputStyle style;
    bool arrows, wheel, tilt, handbrake;
  };
  const Case cases[] = {{MobileInputStyle::Buttons, true, false, false, false},
                        {MobileInputStyle::SteeringWheel, false, true, false, true},
                        {MobileInputStyle::Tilt, false, false, true, true},
                        {MobileInputStyle::Buttons, true, false, false, false}};
  for (const Case& c : cases) {
    VehicleSettings::SetMobileInputStyle(c.style);
    h.Step();
    const int style = static_cast<int>(c.style);
    EXPECT_EQ(arrows->ActiveSelf(), c.arrows) << style;
    EXPECT_EQ(wheel->ActiveSelf(), c.wheel) << style;
    EXPECT_EQ(tiltHint->ActiveSelf(), c.tilt) << style;
    EXPECT_EQ(handbrake->ActiveSelf(), c.handbrake) << style;
    EXPECT_TRUE(pedal->ActiveSelf()) << style;
  }
  VehicleSettings::Reset();
}

} // namespace
} // namespace vehicle
