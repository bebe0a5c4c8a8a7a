// The garage's turntable pieces: a one-finger swipe turns the car and keeps turning while the
// finger rests; no finger or two fingers stop it; the mouse axis turns a node; the camera
// orbits its target while looking at it.

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "garage/RotateCameraAround.h"
#include "garage/RotateObjectWithSwipe.h"
#include "garage/SwipeRotator.h"
#include "platform/input/MouseAxes.h"
#include "platform/input/Touches.h"
#include "support/HeadlessEngine.h"

namespace {

float Yaw(engine::Object* o) { return o->GetTransform().EulerAngles().y; }

TEST(Turntable, OneFingerSwipeTurnsRestingFingerKeepsTurningTwoFingersStop) {
  testsupport::HeadlessEngine run;
  engine::Object* car = run->CreateObject("Car");
  auto* swipe = car->AddComponent<RotateObjectWithSwipe>();
  swipe->ObjectToRotate = car;
  input::Touches& touches = input::Touches::Of(run.engine());
  run.Step(10);
  EXPECT_FLOAT_EQ(Yaw(car), 0.0f) << "no finger, no turn";
  touches.Down(1, {600, 300});
  run.Step(1);
  touches.Move(1, {590, 300});
  run.Step(1);
  const float afterSwipe = Yaw(car);
  EXPECT_NE(afterSwipe, 0.0f);
  run.Step(10); // the finger rests: the last rate holds
  EXPECT_NE(Yaw(car), afterSwipe);
  touches.Down(2, {300, 300});
  run.Step(1);
  const float twoFingers = Yaw(car);
  run.Step(10);
  EXPECT_FLOAT_EQ(Yaw(car), twoFingers);
}

TEST(Turntable, MouseAxisTurnsItsOwnNodeWithoutATarget) {
  testsupport::HeadlessEngine run;
  engine::Object* node = run->CreateObject("Turntable");
  node->AddComponent<SwipeRotator>();
  run.Step(2);
  EXPECT_FLOAT_EQ(Yaw(node), 0.0f);
  input::MouseAxes::Of(run.engine()).AddMovement({4, 0});
  run.Step(1);
  EXPECT_NE(Yaw(node), 0.0f);
}

TEST(Turntable, CameraOrbitsItsTargetLookingAtIt) {
  testsupport::HeadlessEngine run;
  engine::Object* target = run->CreateObject("Target");
  engine::Object* cam = run->CreateObject("Camera");
  cam->GetTransform().SetPosition({0, 2, 6});
  auto* orbit = cam->AddComponent<RotateCameraAround>();
  orbit->ObjectLookAt = target;
  orbit->speed = 90;
  run.RunFor(1.0);
  const glm::vec3 p = cam->GetTransform().Position();
  EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 6.0f, 1e-3f);
  EXPECT_NEAR(p.y, 2.0f, 1e-4f);
  EXPECT_NEAR(std::abs(p.x), 6.0f, 0.2f) << "a quarter turn in a second";
  const glm::vec3 toTarget = glm::normalize(-p);
  EXPECT_GT(glm::dot(cam->GetTransform().Forward(), toTarget), 0.99f);
}

} // namespace
