// The on-screen pedals and steering buttons: held by any pointer, they press the player's
// driving buttons; let go by the last one (or hidden), they release them.

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/InputStyle.h"
#include "platform/vehicle/OnScreenPedal.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/PlatformEngine.h"

namespace vehicle {
namespace {

class OnScreenPedalTest : public ::testing::Test {
protected:
  void SetUp() override {
    PlayerInput::Instance().Clear();
    VehicleSettings::SetInputType(InputType::Mobile);
    VehicleSettings::SetMobileInputStyle(MobileInputStyle::Buttons);
  }
  void TearDown() override {
    PlayerInput::Instance().Clear();
    VehicleSettings::SetInputType(InputType::Desktop);
  }

  // A 100 x 100 control with its left edge at `x`, along the bottom of the 1280 x 720 screen.
  engine::Object* MakeControl(const char* role, float x) {
    engine::Object* o = h->CreateObject(role);
    auto* image = o->AddComponent<ui::Image>();
    image->anchorMin = image->anchorMax = {0.0f, 0.0f};
    image->offsetMin = {x, 0.0f};
    image->offsetMax = {x + 100.0f, 100.0f};
    o->AddComponent<OnScreenPedal>()->role = role;
    return o;
  }

  testsupport::PlatformEngine h;
  ui::UiInput& pointer = ui::UiInput::Of(h.engine());
};

TEST_F(OnScreenPedalTest, TheGasPedalDrivesWhileHeld) {
  MakeControl("gas", 1000.0f);
  pointer.Press({1050.0f, 50.0f});
  h.Step();
  EXPECT_TRUE(PlayerInput::Instance().GetButtons().gas);
  EXPECT_GT(PlayerInput::Instance().Poll(1.0 / 60.0).throttle, 0.9f);
  pointer.Release({1050.0f, 50.0f});
  h.Step();
  EXPECT_FALSE(PlayerInput::Instance().GetButtons().gas);
  EXPECT_EQ(PlayerInput::Instance().Poll(1.0 / 60.0).throttle, 0.0f);
}

TEST_F(OnScreenPedalTest, EachControlPressesItsOwnButton) {
  MakeControl("left", 0.0f);
  MakeControl("right", 150.0f);
  engine::Object* brake = MakeControl("brake", 900.0f);
  pointer.Press({50.0f, 50.0f});
  h.Step();
  EXPECT_TRUE(PlayerInput::Instance().GetButtons().left);
  EXPECT_FALSE(PlayerInput::Instance().GetButtons().right);
  for (int i = 0; i < 30; ++i) PlayerInput::Instance().Poll(1.0 / 60.0);
  EXPECT_LT(PlayerInput::Instance().Poll(1.0 / 60.0).steer, -0.5f);
  pointer.Release({50.0f, 50.0f});
  pointer.Press({200.0f, 50.0f});
  h.Step();
  EXPECT_FALSE(PlayerInput::Instance().GetButtons().left);
  EXPECT_TRUE(PlayerInput::Instance().GetButtons().right);
  pointer.Release({200.0f, 50.0f});
  // Hidden while held: the brake lets go with it.
  pointer.Press({950.0f, 50.0f});
  h.Step();
  EXPECT_TRUE(PlayerInput::Instance().GetButtons().brake);
  brake->SetActive(false);
  EXPECT_FALSE(PlayerInput::Instance().GetButtons().brake);
}

TEST_F(OnScreenPedalTest, HeldUntilTheLastPointerOnItLetsGo) {
  engine::Object* gas = MakeControl("gas", 1000.0f);
  const glm::vec2 on{1050.0f, 50.0f};
  auto gasDown = [] { return PlayerInput::Instance().GetButtons().gas; };
  // The image shows the hold: its held colour until the last finger lifts, then its own.
  ui::Image* image = gas->GetComponent<ui::Image>();
  image->color = {1.0f, 1.0f, 1.0f, 0.4f};
  const glm::vec4 own = image->color, held = gas->GetComponent<OnScreenPedal>()->heldColor;
  pointer.Press(on);
  pointer.PressPointer(1, on);
  pointer.Release(on);
  h.Step();
  EXPECT_TRUE(gasDown());
  EXPECT_EQ(image->color, held);
  pointer.PressPointer(2, on);
  pointer.ReleasePointer(1, on);
  h.Step();
  EXPECT_TRUE(gasDown());
  EXPECT_EQ(image->color, held);
  pointer.ReleasePointer(2, on);
  h.Step();
  EXPECT_FALSE(gasDown());
  EXPECT_EQ(image->color, own);

  // Hidden under two fingers it lets go at once; their later lifts press nothing again.
  pointer.Press(on);
  pointer.PressPointer(1, on);
  h.Step();
  gas->SetActive(false);
  EXPECT_FALSE(gasDown());
  gas->SetActive(true);
  pointer.Release(on);
  h.Step();
  EXPECT_FALSE(gasDown());
  EXPECT_FALSE(gas->GetComponent<OnScreenPedal>()->Held());
  pointer.PressPointer(2, on);
  h.Step();
  EXPECT_TRUE(gasDown());
  pointer.ReleaseAll();
  h.Step();
  EXPECT_FALSE(gasDown());
  EXPECT_EQ(image->color, own);
}

} // namespace
} // namespace vehicle
