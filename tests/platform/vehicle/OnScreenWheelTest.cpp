// The on-screen steering wheel: dragging round its centre turns it and steers the car in the
// steering-wheel input style; let go by the pointer that took it, it springs back to the centre.

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/InputStyle.h"
#include "platform/vehicle/OnScreenWheel.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/PlatformEngine.h"

namespace vehicle {
namespace {

class OnScreenWheelTest : public ::testing::Test {
protected:
  void SetUp() override {
    PlayerInput::Instance().Clear();
    VehicleSettings::SetInputType(InputType::Mobile);
    VehicleSettings::SetMobileInputStyle(MobileInputStyle::SteeringWheel);
    engine::Object* o = h->CreateObject("steeringWheel");
    auto* image = o->AddComponent<ui::Image>();
    image->anchorMin = image->anchorMax = {0.0f, 0.0f};
    image->offsetMin = {100.0f, 100.0f}; // centre at (200, 200)
    image->offsetMax = {300.0f, 300.0f};
    wheel = o->AddComponent<OnScreenWheel>();
  }
  void TearDown() override {
    PlayerInput::Instance().Clear();
    VehicleSettings::SetInputType(InputType::Desktop);
  }

  // Moves the held pointer through `points`, one frame each.
  void DragThrough(std::initializer_list<glm::vec2> points) {
    for (const glm::vec2& p : points) {
      pointer.MoveTo(p);
      h.Step();
    }
  }

  testsupport::PlatformEngine h;
  ui::UiInput& pointer = ui::UiInput::Of(h.engine());
  OnScreenWheel* wheel = nullptr;
};

TEST_F(OnScreenWheelTest, DraggingRoundTheCentreTurnsAndSteers) {
  pointer.Press({200.0f, 290.0f}); // at the top
  h.Step();
  DragThrough({{264.0f, 264.0f}, {290.0f, 200.0f}}); // a quarter turn clockwise
  EXPECT_NEAR(wheel->Angle(), 90.0f, 0.5f);
  EXPECT_NEAR(PlayerInput::Instance().Poll(1.0 / 60.0).steer, 0.5f, 0.02f);
  EXPECT_NEAR(wheel->GetTransform().LocalEulerAngles().z, 270.0f, 0.5f); // its picture turned clockwise
  // On past half a circle (the bottom, then the left): clamped at the full turn.
  DragThrough({{264.0f, 136.0f}, {200.0f, 110.0f}, {136.0f, 136.0f}, {110.0f, 200.0f}});
  EXPECT_FLOAT_EQ(wheel->Angle(), 180.0f);
  EXPECT_NEAR(PlayerInput::Instance().Poll(1.0 / 60.0).steer, 1.0f, 0.02f);
}

TEST_F(OnScreenWheelTest, LetGoItSpringsBackToTheCentre) {
  pointer.Press({200.0f, 290.0f});
  h.Step();
  DragThrough({{136.0f, 264.0f}, {110.0f, 200.0f}}); // a quarter turn anticlockwise
  EXPECT_NEAR(wheel->Angle(), -90.0f, 0.5f);
  pointer.Release({110.0f, 200.0f});
  h.Step(30); // half a second at 720 degrees a second
  EXPECT_FLOAT_EQ(wheel->Angle(), 0.0f);
  EXPECT_NEAR(PlayerInput::Instance().Poll(1.0 / 60.0).steer, 0.0f, 0.02f);
}

TEST_F(OnScreenWheelTest, TheFirstPointerOnTheWheelOwnsIt) {
  pointer.PressPointer(1, {200.0f, 290.0f});
  pointer.Press({290.0f, 200.0f}); // a second finger lands on the wheel
  h.Step();
  pointer.MovePointer(1, {290.0f, 200.0f}); // the owner turns it a quarter clockwise
  pointer.MoveTo({200.0f, 110.0f});         // the other's drag does not
  h.Step();
  EXPECT_NEAR(wheel->Angle(), 90.0f, 0.5f);
  pointer.Release({200.0f, 110.0f}); // nor does its lift let go
  h.Step(30);
  EXPECT_TRUE(wheel->Held());
  EXPECT_NEAR(wheel->Angle(), 90.0f, 0.5f);
  pointer.ReleasePointer(1, {290.0f, 200.0f});
  h.Step(30);
  EXPECT_FALSE(wheel->Held());
  EXPECT_FLOAT_EQ(wheel->Angle(), 0.0f);
}

} // namespace
} // namespace vehicle
