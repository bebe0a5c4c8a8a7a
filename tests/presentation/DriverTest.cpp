// The seated driver: the steering wheel's turn fed to the animator as "Steering", the figure's
// hands, feet and gaze pinned to targets by IkControll (or let go), and the drivers seated in
// the game's cars with their hands on the wheel in a left and a right turn.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/GameController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/ScriptedInput.h"
#include "platform/vehicle/VehicleController.h"
#include "presentation/DriverAnimator.h"
#include "presentation/IkControll.h"
#include "support/HeadlessEngine.h"

namespace {

using animation::Animator;
using animation::AvatarIKGoal;
using animation::HumanJoint;
using engine::Object;

engine::Object* Child(engine::Engine& e, const std::string& name, engine::Object* parent, glm::vec3 at = glm::vec3(0.0f)) {
  Object* o = e.CreateObject(name);
  o->GetTransform().SetParent(&parent->GetTransform(), false);
  o->GetTransform().SetLocalPosition(at);
  return o;
}

class DriverTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  DriverTest() { engine::Log::SetEchoLevel(engine::LogLevel::Error); }
  ~DriverTest() override { engine::Log::SetEchoLevel(engine::LogLevel::Debug); }
};

TEST_F(DriverTest, TheWheelsTurnIsFedAsSteeringAndTheSeatedPoseTurnsWithIt) {
  // A car with no body to drive: its steering wheel is turned by hand here.
  Object* car = h->CreateObject("car");
  auto* vc = car->AddComponent<vehicle::VehicleController>();
  Object* wheel = Child(h.engine(), "SteeringWheel", car, {-0.37f, 1.05f, 0.35f});
  vc->SetSteeringWheel(wheel);
  Object* seat = Child(h.engine(), "seat", car);
  Object* driver = Child(h.engine(), "Driver", seat, {-0.37f, 0.55f, 0.0f});
  auto* anim = driver->AddComponent<Animator>();
  auto* da = driver->AddComponent<DriverAnimator>();
  h.Step();
  EXPECT_EQ(da->vehicleController.Get(), vc);
  EXPECT_EQ(da->anim.Get(), anim);
  EXPECT_TRUE(anim->GetBool("sit"));

  struct Case {
    float degrees, steering;
  };
  float chestYaw[3] = {};
  int i = 0;
  for (const Case c : {Case{0, 0}, Case{90, -0.7071f}, Case{-90, 0.7071f}}) {
    SCOPED_TRACE(c.degrees);
    wheel->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(c.degrees), glm::vec3(0, 0, 1)));
    h.Step(20);
    EXPECT_NEAR(anim->GetFloat("Steering"), c.steering, 1e-4f);
    const glm::vec3 chestFacing = anim->Joint(HumanJoint::Chest)->TransformDirection({0, 0, 1});
    chestYaw[i++] = glm::degrees(std::atan2(chestFacing.x, chestFacing.z));
  }
  // Wheel turned left (+90 about z): the upper body turns left (towards -x); right: to the right.
  EXPECT_LT(chestYaw[1], chestYaw[0] - 3.0f);
  EXPECT_GT(chestYaw[2], chestYaw[0] + 3.0f);
}

TEST_F(DriverTest, IkControllPinsTheLimbsThatHaveTargetsAndLetsGoWhenSwitchedOff) {
  Object* root = h->CreateObject("cabin");
  Object* driver = Child(h.engine(), "Driver", root);
  auto* anim = driver->AddComponent<Animator>();
  anim->SetBool("sit", true);
  Object* plain = Child(h.engine(), "Plain", root); // the same figure with no IK, for comparison
  plain->AddComponent<Animator>()->SetBool("sit", true);
  auto* ik = driver->AddComponent<IkControll>();
  ik->rightHandObj = Child(h.engine(), "rightHandObj", root, {0.2f, 0.75f, 0.4f});
  ik->leftHandObj = Child(h.engine(), "leftHandObj", root, {-0.2f, 0.75f, 0.4f});
  ik->headLookAt = Child(h.engine(), "headLookAt", root, {2.0f, 0.9f, 6.0f});
  ik->ikActive = true;
  h.Step(30);
  EXPECT_EQ(ik->animator.Get(), anim);
  const auto at = [](Animator* a, HumanJoint j) { return a->Joint(j)->Position(); };
  Animator* reference = plain->GetComponent<Animator>();
  EXPECT_LT(glm::length(at(anim, HumanJoint::RightHand) - ik->rightHandObj->GetTransform().Position()), 0.01f);
  EXPECT_LT(glm::length(at(anim, HumanJoint::LeftHand) - ik->leftHandObj->GetTransform().Position()), 0.01f);
  // No foot targets: the feet are where the plain animation puts them.
  EXPECT_LT(glm::length(at(anim, HumanJoint::LeftFoot) - at(reference, HumanJoint::LeftFoot)), 1e-4f);
  EXPECT_LT(glm::length(at(anim, HumanJoint::RightFoot) - at(reference, HumanJoint::RightFoot)), 1e-4f);
  EXPECT_EQ(anim->Ik().LookAtWeight(), 1.0f);
  const glm::vec3 facing = anim->Joint(HumanJoint::Head)->TransformDirection({0, 0, 1});
  const glm::vec3 wanted = ik->headLookAt->GetTransform().Position() - at(anim, HumanJoint::Head);
  EXPECT_GT(glm::dot(glm::normalize(facing), glm::normalize(wanted)), 0.999f);

  // Switched off: every limb weight goes to 0 and the hands follow the plain animation again;
  // the look-at is left as it was.
  ik->ikActive = false;
  h.Step();
  for (AvatarIKGoal g : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
    EXPECT_EQ(anim->Ik().GetIKPositionWeight(g), 0.0f);
    EXPECT_EQ(anim->Ik().GetIKRotationWeight(g), 0.0f);
  }
  EXPECT_EQ(anim->Ik().LookAtWeight(), 1.0f);
  EXPECT_LT(glm::length(at(anim, HumanJoint::RightHand) - at(reference, HumanJoint::RightHand)), 0.02f);
}

TEST_F(DriverTest, APassengerIsPinnedOnlyWhileSeated) {
  Object* passenger = h->CreateObject("npcPassenger");
  auto* anim = passenger->AddComponent<Animator>();
  anim->SetFloat("Speed", 1.4f); // walking to the car
  auto* ik = passenger->AddComponent<IkControll>();
  ik->ikActive = true;
  ik->onlyWhileSeated = true;
  ik->rightHandObj = Child(h.engine(), "rightHandObj", passenger, {0.13f, 0.24f, 0.26f});
  ik->headLookAt = Child(h.engine(), "headLookAt", passenger, {0.0f, 0.9f, 10.0f});
  h.Step(10);
  EXPECT_EQ(anim->Ik().GetIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
  EXPECT_EQ(anim->Ik().LookAtWeight(), 0.0f);
  EXPECT_GT(glm::length(anim->Joint(HumanJoint::RightHand)->Position() - ik->rightHandObj->GetTransform().Position()), 0.1f);
  anim->SetFloat("Speed", 0.0f);
  anim->SetBool("sit", true);
  h.Step(20);
  EXPECT_LT(glm::length(anim->Joint(HumanJoint::RightHand)->Position() - ik->rightHandObj->GetTransform().Position()), 0.01f);
  EXPECT_EQ(anim->Ik().LookAtWeight(), 1.0f);
}

TEST_F(DriverTest, EveryCarHasADriverWithHandsOnTheWheelInLeftAndRightTurns) {
  // Each drivable car in the game scene's data, and each car in the garage, seats a driver
  // pinned to its own targets.
  const auto scene = engine::Assets::LoadJson("scenes/Game");
  const auto menu = engine::Assets::LoadJson("scenes/MainMenu");
  ASSERT_TRUE(scene && menu);
  std::vector<nlohmann::json> vehicles((*scene)["templates"].begin(), (*scene)["templates"].end());
  const std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& o) {
    vehicles.push_back(o);
    for (const auto& c : o.value("children", nlohmann::json::array())) collect(c);
  };
  for (const auto& o : (*menu)["objects"]) collect(o);
  int cars = 0;
  for (const auto& t : vehicles) {
    bool drivable = false;
    for (const auto& c : t.value("components", nlohmann::json::array())) drivable |= c["type"] == "VehicleController";
    if (!drivable) continue;
    ++cars;
    SCOPED_TRACE(t["name"].get<std::string>());
    int drivers = 0;
    for (const auto& child : t["children"])
      if (child["name"] == "Driver")
        for (const auto& c : child["components"])
          if (c["type"] == "IkControll") {
            ++drivers;
            EXPECT_TRUE(c["ikActive"].get<bool>());
            for (const char* f : {"rightHandObj", "leftHandObj", "leftFoot", "rightFoot", "headLookAt"}) EXPECT_TRUE(c.contains(f)) << f;
          }
    EXPECT_EQ(drivers, 1);
  }
  EXPECT_GE(cars, 10); // five in the driving scene, five in the garage

  // The player's car in the game scene, steered hard left and then hard right while rolling.
  ASSERT_TRUE(h->Scenes().Load("Game"));
  h.Step(5);
  ASSERT_TRUE(GameController::ins());
  Object* car = GameController::ins()->currentPlayer.Get();
  ASSERT_TRUE(car);
  auto* vc = car->GetComponent<vehicle::VehicleController>();
  auto* driver = car->GetComponentInChildren<IkControll>();
  ASSERT_TRUE(vc && driver);
  auto* anim = driver->GetComponent<Animator>();
  float steering[2] = {};
  for (int turn = 0; turn < 2; ++turn) {
    SCOPED_TRACE(turn == 0 ? "left" : "right");
    vehicle::DriveInput in;
    in.throttle = 0.3f;
    in.steer = turn == 0 ? -1.0f : 1.0f;
    vc->SetInputSource(std::make_shared<vehicle::ScriptedInput>(std::vector<vehicle::ScriptedInput::Step>{{10.0, in}}));
    h.RunFor(1.0);
    steering[turn] = anim->GetFloat("Steering");
    // The hands sit on the rim targets, which turned with the wheel (the IK pass runs before the
    // wheel is turned for this frame, so allow the wheel's turn in one frame).
    for (Object* target : {driver->rightHandObj.Get(), driver->leftHandObj.Get()}) {
      const HumanJoint hand = target == driver->rightHandObj.Get() ? HumanJoint::RightHand : HumanJoint::LeftHand;
      EXPECT_LT(glm::length(anim->Joint(hand)->Position() - target->GetTransform().Position()), 0.02f);
    }
    const glm::quat q = vc->SteeringWheel()->GetTransform().LocalRotation();
    EXPECT_NEAR(steering[turn], -q.z, 0.05f);
  }
  EXPECT_LT(steering[0], -0.1f);
  EXPECT_GT(steering[1], 0.1f);
}

} // namespace
