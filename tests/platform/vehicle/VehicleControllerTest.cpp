// The vehicle controller on the real physics world: acceleration, top speed and braking per
// preset, drifting earned in Drift and not in Fun, fuel running out, the manual reset, the
// suspension and camber setters, holding still at rest and on a slope, reverse, damage and the
// steering wheel, and the same run twice.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleWheel.h"
#include "VehicleTestScene.h"

namespace {

using namespace vehicle_test;
using vehicle::DriveBehavior;

// Heading on the ground plane in degrees: 0 along +z, 90 along +x. A forward vector of (0.5, 0,
// 0.866) gives 30. The vertical part is ignored, so pitch hardly matters until the car points
// nearly straight up or down.
float Yaw(const engine::Transform& t) { return glm::degrees(std::atan2(t.Forward().x, t.Forward().z)); }

// --- Speed -------------------------------------------------------------------------------------

struct PresetCase {
  DriveBehavior behavior;
  double minSeconds, maxSeconds; // 0 to 100 km/h
  float minBraking, maxBraking;  // metres from 100 km/h
};

class PresetTest : public ::testing::TestWithParam<PresetCase> {};

// One long run in which each phase starts from the state the last one left: braking needs the car
// at 100 km/h, and coasting needs it at top speed. Reordering the phases changes what the bounds
// measure.
TEST_P(PresetTest, AcceleratesToItsTopSpeedAndBrakes) {
  const PresetCase c = GetParam();
  Proving p(c.behavior);
  p.Ground(8000, 300);
  p.Car();
  p.Seconds(1);
  p.Drive()->Hold(Throttle());
  const double t100 = p.Until([&] { return p.car->Speed() >= 100; }, 30);
  EXPECT_GE(t100, c.minSeconds);
  EXPECT_LE(t100, c.maxSeconds);
  // Braking from 100 km/h to a stop, in a straight line.
  const glm::vec3 from = p.Position();
  p.Drive()->Hold(Brake());
  // The signed speed matters here: a brake held at a standstill turns into reverse, as
  // ReversesWithTheBrakeHeldAtAStandstill shows. Going backwards still counts as below 0.5, so the
  // wait ends either way.
  p.Until([&] { return p.car->ForwardSpeed() < 0.5f; }, 20);
  const float braking = glm::length(p.Position() - from);
  EXPECT_GE(braking, c.minBraking);
  EXPECT_LE(braking, c.maxBraking);
  // The car drives along z, so any x is sideways drift over the whole run so far.
  EXPECT_NEAR(p.Position().x, 0, 0.3f);
  // Flat out for a minute: air drag and rolling resistance hold it near the preset's top speed.
  p.Drive()->Hold(Throttle());
  p.Seconds(60);
  const float top = vehicle::VehicleSettings::Preset().topSpeed;
  // For a top speed of 200 the band is 186 to 202 km/h.
  EXPECT_GE(p.car->Speed(), 0.93f * top);
  EXPECT_LE(p.car->Speed(), 1.01f * top);
  // Coasting, drag slows it down by itself.
  p.Drive()->Hold(Coast());
  p.Seconds(5);
  EXPECT_LT(p.car->Speed(), 0.95f * top);
  std::printf("%-10s 0-100 %.2f s, 100-0 %.1f m, top %.0f km/h\n", vehicle::ToString(c.behavior), t100, braking, top);
}

// The closing lambda names each case after its preset. GoogleTest needs those names to be unique
// and free of spaces and punctuation, so ToString's text must stay that way.
INSTANTIATE_TEST_SUITE_P(Presets, PresetTest,
                         ::testing::Values(PresetCase{DriveBehavior::Simulator, 6.0, 9.5, 33, 46},
                                           PresetCase{DriveBehavior::Racing, 3.5, 5.5, 26, 38},
                                           PresetCase{DriveBehavior::Drift, 4.5, 6.5, 36, 50},
                                           PresetCase{DriveBehavior::SemiArcade, 5.0, 7.5, 30, 42},
                                           PresetCase{DriveBehavior::Fun, 4.5, 7.0, 29, 40}),
                         [](const auto& info) { return std::string(vehicle::ToString(info.param.behavior)); });

// --- Drifting ----------------------------------------------------------------------------------

struct DriftRun {
  int driftingSteps = 0;
  float maxSlip = 0;
  // Height of the car's up vector: 1 is upright, 0 on its side, negative on its roof. It starts at
  // the largest possible value so that the first step can only lower it.
  float minUp = 1;
};

// At 50 km/h, full throttle and most of the lock for four seconds.
DriftRun PowerOversteer(DriveBehavior behavior) {
  Proving p(behavior);
  p.Ground(1000, 1000);
  p.Car();
  p.IntoPowerSlide();
  DriftRun r;
  // Four seconds in 200 steps makes a step 0.02 s, the figure behind the other step counts in
  // these tests.
  for (int i = 0; i < 200; ++i) {
    p.Steps(1);
    r.driftingSteps += p.car->IsDrifting() ? 1 : 0;
    // The slip angle is signed, so its size is taken and a slide to either side counts.
    r.maxSlip = std::max(r.maxSlip, std::abs(p.car->DriftAngle()));
    r.minUp = std::min(r.minUp, p.car->GetTransform().Up().y);
  }
  return r;
}

// Both presets get the same manoeuvre, so the difference in slip comes from the preset. Sixty
// steps are 1.2 s, counted in total and not necessarily in one piece. An up value of 0.9 allows a
// lean of about 26 degrees.
TEST(VehicleController, DriftPresetSlidesUnderPowerFunGrips) {
  const DriftRun drift = PowerOversteer(DriveBehavior::Drift);
  const DriftRun fun = PowerOversteer(DriveBehavior::Fun);
  EXPECT_GE(drift.driftingSteps, 60); // over a second of sustained slide
  EXPECT_GT(drift.maxSlip, 20.0f);
  EXPECT_EQ(fun.driftingSteps, 0);
  EXPECT_LT(fun.maxSlip, 8.0f);
  EXPECT_GT(fun.minUp, 0.9f); // a hard turn does not tip the car
  EXPECT_GT(drift.minUp, 0.9f);
}

TEST(VehicleController, HandbrakeTurnDriftsInDriftPreset) {
  Proving p(DriveBehavior::Drift);
  p.Ground(1000, 1000);
  p.Car();
  p.Seconds(1);
  p.Drive()->Hold(Throttle());
  p.Until([&] { return p.car->Speed() >= 60; }, 20);
  // 0.6 s on the handbrake with the wheel turned, then 2 s on the throttle with less steering. The
  // 130 steps below cover exactly these 2.6 s.
  p.Drive(vehicle::ScriptedInput().Then(0.6, {0.3f, 0, 0.8f, 1}).Then(2.0, {0.8f, 0, 0.3f, 0}));
  bool drifted = false;
  for (int i = 0; i < 130; ++i) {
    p.Steps(1);
    // One drifting step is enough; the flag latches because the slide may have ended before the
    // script does.
    drifted = drifted || p.car->IsDrifting();
  }
  EXPECT_TRUE(drifted);
}

// --- Fuel and engine ---------------------------------------------------------------------------

TEST(VehicleController, RunningOutOfFuelStopsTheDrive) {
  Proving p;
  p.Ground(3000);
  p.Car();
  p.car->SetFuelConsumption(true);
  EXPECT_FLOAT_EQ(p.car->FuelLevel(), p.car->TankCapacity());
  // A nearly empty tank, so that it runs dry well inside the 30 s limit.
  p.car->SetFuelLevel(0.3f);
  p.Drive()->Hold(Throttle());
  const double dry = p.Until([&] { return p.car->FuelLevel() <= 0; }, 30);
  EXPECT_LT(dry, 30);
  EXPECT_FALSE(p.car->EngineRunning());
  const float going = p.car->Speed();
  // Needed for the coasting check to mean something: from 31 km/h the car must fall below 16,
  // while from under 15 the bound would be negative and could not be met.
  EXPECT_GT(going, 30);
  // Coasting now, throttle still pressed: drag and rolling resistance slow it down.
  p.Seconds(10);
  EXPECT_LT(p.car->Speed(), going - 15);
  // No start without fuel; with fuel it drives again.
  p.car->StartEngine();
  EXPECT_FALSE(p.car->EngineRunning());
  p.car->SetFuelLevel(p.car->TankCapacity());
  // The engine is started explicitly after refuelling; the throttle has been held since the start,
  // so no new input is needed to drive off.
  p.car->StartEngine();
  EXPECT_TRUE(p.car->EngineRunning());
  p.Seconds(3);
  EXPECT_GT(p.car->Speed(), 20);
}

TEST(VehicleController, FuelBurnsWithThrottleAndDistanceOnlyWhenSwitchedOn) {
  Proving p;
  p.Ground(3000);
  p.Car();
  // Both states of the switch are set explicitly, so the test does not lean on the default.
  p.car->SetFuelConsumption(false);
  p.Drive()->Hold(Throttle());
  p.Seconds(5);
  EXPECT_FLOAT_EQ(p.car->FuelLevel(), p.car->TankCapacity());
  p.car->SetFuelConsumption(true);
  const float before = p.car->FuelLevel();
  p.Seconds(5);
  const float flatOut = before - p.car->FuelLevel();
  p.Drive()->Hold(Coast());
  const float coasting = p.car->FuelLevel();
  p.Seconds(5);
  const float idle = coasting - p.car->FuelLevel();
  EXPECT_GT(flatOut, 0);
  EXPECT_GT(idle, 0);          // the engine idles and the car still rolls
  // Both spans last 5 s, so the amounts compare directly as rates.
  EXPECT_GT(flatOut, 5 * idle); // the throttle is what burns it
  // Consumption stays switched on, so it is the stopped engine alone that must keep the level
  // unchanged.
  p.car->StopEngine();
  const float off = p.car->FuelLevel();
  p.Seconds(2);
  EXPECT_FLOAT_EQ(p.car->FuelLevel(), off);
}

TEST(VehicleController, StoppedEngineGivesNoDrive) {
  Proving p;
  p.Ground();
  p.Car();
  p.car->StopEngine();
  p.Drive()->Hold(Throttle());
  // The throttle stays held through the restart below, so the engine is the one thing that differs
  // between the two halves.
  p.Seconds(3);
  EXPECT_LT(p.car->Speed(), 0.5f);
  p.car->StartEngine();
  p.Seconds(2);
  EXPECT_GT(p.car->Speed(), 10);
}

// --- Reset -------------------------------------------------------------------------------------

TEST(VehicleController, ManualResetSetsTheCarUprightWhereItStands) {
  Proving p;
  p.Ground();
  p.Car({10, 1.5f, 20});
  // On its roof, turned to 30 degrees, sliding.
  const glm::quat heading = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  // The roll is applied first, about the car's own z axis, and the heading after it. A roll about
  // z leaves the forward vector alone, so the yaw is still 30 degrees with the car upside down.
  p.car->Body()->Teleport({10, 1.6f, 20}, heading * glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1)));
  p.Seconds(3);
  // An assertion that ends the test: if the car has not stayed on its roof, the reset has nothing
  // to put right and the checks below would pass for nothing.
  ASSERT_LT(p.car->GetTransform().Up().y, -0.9f);
  const glm::vec3 before = p.Position();
  // Gives the reset some motion to clear; after 3 s on its roof the car may already be still.
  p.car->Body()->SetVelocity({2, 0, 1});
  p.car->ManualReset();
  // Held by reference, so the checks after the last two seconds read the new pose and not a copy
  // from the moment of the reset.
  const engine::Transform& t = p.car->GetTransform();
  EXPECT_GT(t.Up().y, 0.9999f);
  EXPECT_NEAR(Yaw(t), 30.0f, 1.0f);
  EXPECT_NEAR(t.Position().x, before.x, 1e-3f);
  EXPECT_NEAR(t.Position().z, before.z, 1e-3f);
  EXPECT_GT(t.Position().y, 0.1f); // a little above the ground ...
  EXPECT_LT(t.Position().y, 1.0f);
  EXPECT_EQ(p.car->Body()->Velocity(), glm::vec3(0.0f)); // ... and still
  EXPECT_EQ(p.car->Body()->AngularVelocity(), glm::vec3(0.0f));
  p.Seconds(2);
  EXPECT_EQ(p.car->GroundedWheels(), 4);
  EXPECT_GT(t.Up().y, 0.999f);
  EXPECT_NEAR(Yaw(t), 30.0f, 1.0f);
}

// --- Suspension, camber, wheels ----------------------------------------------------------------

TEST(VehicleController, WheelOrderAndAccess) {
  Proving p;
  p.Ground();
  p.Car();
  const auto wheels = p.car->Wheels();
  ASSERT_EQ(wheels.size(), 4u);
  // The order is front left, front right, rear left, rear right, so the odd indices are the
  // right-hand wheels.
  EXPECT_EQ(wheels[0]->ModelNode().Name(), "WheelFL");
  EXPECT_EQ(p.car->FrontRightWheel(), wheels[1]);
  EXPECT_EQ(p.car->RearRightWheel(), wheels[3]);
  EXPECT_TRUE(wheels[1]->IsRight());
  EXPECT_FALSE(wheels[2]->IsRight());
  wheels[2]->SetRadius(0.4f);
  EXPECT_FLOAT_EQ(wheels[2]->Radius(), 0.4f);
  // Changed again before the car settles, so the height check below sees 0.34 on this wheel.
  wheels[2]->SetRadius(0.34f);
  p.Seconds(1);
  EXPECT_EQ(p.car->GroundedWheels(), 4);
  // The model nodes ride with the suspension: a wheel's centre is its radius above the ground.
  for (auto* w : wheels) EXPECT_NEAR(w->ModelTransform().Position().y, w->Radius(), 0.01f) << w->ModelNode().Name();
}

struct SetterCase {
  const char* what;
  // The setter under test as a member pointer, which lets one test body serve both axles and both
  // quantities.
  void (vehicle::VehicleController::*set)(float);
  float value;
  // Both axles are listed, so each case also states what the untouched axle must keep.
  float expectFront, expectRear; // suspension distance, or camber
  bool camber;
};

class SetterTest : public ::testing::TestWithParam<SetterCase> {};

TEST_P(SetterTest, AppliesToItsAxleOnly) {
  const SetterCase c = GetParam();
  Proving p;
  p.Ground();
  p.Car();
  // The setter is called on a car already on its wheels, so the change has to take effect while it
  // is running.
  p.Seconds(0.5);
  (p.car->*c.set)(c.value);
  for (auto* w : p.car->Wheels()) {
    const float got = c.camber ? w->Camber() : w->SuspensionDistance();
    EXPECT_FLOAT_EQ(got, w->IsFront() ? c.expectFront : c.expectRear) << c.what << " " << w->ModelNode().Name();
  }
  // The named accessors must lead to the same wheels as the loop over Wheels().
  EXPECT_FLOAT_EQ(c.camber ? p.car->FrontRightWheel()->Camber() : p.car->FrontRightWheel()->SuspensionDistance(), c.expectFront);
  EXPECT_FLOAT_EQ(c.camber ? p.car->RearRightWheel()->Camber() : p.car->RearRightWheel()->SuspensionDistance(), c.expectRear);
  p.Seconds(1);
  EXPECT_EQ(p.car->GroundedWheels(), 4);
}

// The untouched axle keeps a suspension distance of 0.2 and a camber of 0. Requests of 0 and -1
// both come out as 0.05, the shortest distance the setters allow. Camber keeps its sign in both
// directions.
INSTANTIATE_TEST_SUITE_P(
    Setters, SetterTest,
    ::testing::Values(SetterCase{"front 0.3", &vehicle::VehicleController::SetFrontSuspension, 0.3f, 0.3f, 0.2f, false},
                      SetterCase{"rear 0.12", &vehicle::VehicleController::SetRearSuspension, 0.12f, 0.2f, 0.12f, false},
                      SetterCase{"front 0", &vehicle::VehicleController::SetFrontSuspension, 0.0f, 0.05f, 0.2f, false},
                      SetterCase{"rear -1", &vehicle::VehicleController::SetRearSuspension, -1.0f, 0.2f, 0.05f, false},
                      SetterCase{"front camber", &vehicle::VehicleController::SetFrontCamber, -4.0f, -4.0f, 0.0f, true},
                      SetterCase{"rear camber", &vehicle::VehicleController::SetRearCamber, 3.0f, 0.0f, 3.0f, true}));

TEST(VehicleController, LongerSuspensionLiftsTheCarAndCamberTipsTheWheels) {
  Proving p;
  p.Ground();
  p.Car();
  p.Seconds(2);
  const float low = p.Position().y;
  p.car->SetFrontSuspension(0.35f);
  p.car->SetRearSuspension(0.35f);
  p.car->SetFrontCamber(-5);
  p.Seconds(2);
  // Going from a distance of 0.2 to 0.35 on both axles raises the body by the difference, 0.15.
  EXPECT_NEAR(p.Position().y - low, 0.15f, 0.02f);
  // Negative camber: the top of each front wheel leans in towards the car.
  for (auto* w : p.car->Wheels()) {
    if (!w->IsFront()) continue;
    const glm::vec3 top = w->ModelTransform().Up();
    // The car still faces along z, with its right side towards +x, so a right wheel leans inwards
    // when its top moves towards -x. Five degrees give about 0.087.
    const float inwards = w->IsRight() ? -top.x : top.x;
    EXPECT_NEAR(inwards, std::sin(glm::radians(5.0f)), 1e-3f) << w->ModelNode().Name();
  }
}

// --- At rest -----------------------------------------------------------------------------------

TEST(VehicleController, StandsStillAtRestAndOnASlope) {
  // Zero picks the flat ground, and anything above it a slope of that many degrees.
  for (float slope : {0.0f, 8.0f}) {
    Proving p;
    if (slope > 0) p.Slope(slope);
    else p.Ground();
    p.Car({0, 0.2f + std::tan(glm::radians(slope)) * 0, 0});
    p.Seconds(3);
    const glm::vec3 settled = p.Position();
    float fastest = 0;
    for (int i = 0; i < 250; ++i) {
      p.Steps(1);
      // The peak is tracked as well as the distance moved, because a car shaking about one spot
      // would end up where it began.
      fastest = std::max(fastest, p.car->Speed());
    }
    EXPECT_LT(glm::length(p.Position() - settled), 0.02f) << slope << " degrees";
    EXPECT_LT(fastest, 0.1f) << slope << " degrees"; // no creeping, no shaking
    EXPECT_EQ(p.car->GroundedWheels(), 4);
  }
}

TEST(VehicleController, ReversesWithTheBrakeHeldAtAStandstill) {
  Proving p;
  p.Ground();
  // It starts at z = 100 facing +z, so reversing lowers z; ending below 80 means more than 20 m
  // backwards.
  p.Car({0, 0.1f, 100});
  p.Seconds(1);
  p.Drive()->Hold(Brake());
  p.Seconds(6);
  EXPECT_TRUE(p.car->IsReversing());
  EXPECT_LT(p.car->ForwardSpeed(), -20);
  // Forward speed is negative in reverse while the tuning's limit is positive, hence the minus
  // sign; the extra 1 is tolerance.
  EXPECT_GE(p.car->ForwardSpeed(), -p.car->Tuning().reverseTopSpeed - 1);
  EXPECT_LT(p.Position().z, 80);
  // The throttle first stops the car, then drives it forwards.
  p.Drive()->Hold(Throttle());
  p.Seconds(1);
  EXPECT_FALSE(p.car->IsReversing());
  p.Seconds(3);
  EXPECT_GT(p.car->ForwardSpeed(), 10);
}

TEST(VehicleController, SteeringNarrowsWithSpeedAndTurnsTheSteeringWheel) {
  Proving p;
  p.Ground(3000);
  p.Car();
  const float standing = p.car->SteerLock();
  p.Drive()->Hold(Throttle(1, 0));
  p.Until([&] { return p.car->Speed() > 100; }, 20);
  EXPECT_LT(p.car->SteerLock(), 0.7f * standing);
  p.Drive()->Hold({0, 0, 1, 0});
  p.Seconds(1);
  // Compared with the lock read now, not an earlier one: the lock depends on speed, and the car
  // has been coasting for a second.
  EXPECT_NEAR(p.car->SteerAngle(), p.car->SteerLock(), 0.5f);
  // Steering right turns the cabin's wheel negatively about its own z axis.
  const glm::quat q = p.car->SteeringWheel()->GetTransform().LocalRotation();
  // A quaternion's z is the sine of half the angle, so -0.1 stands for about 11.5 degrees. With x
  // and y at zero the turn is purely about z.
  EXPECT_LT(q.z, -0.1f);
  EXPECT_NEAR(q.x, 0, 1e-5f);
  EXPECT_NEAR(q.y, 0, 1e-5f);
}

// --- Damage ------------------------------------------------------------------------------------

TEST(VehicleController, HardHitsDamageTheCarAndRepairMendsIt) {
  Proving p;
  p.Ground();
  engine::Object* wall = p.run->CreateObject("Wall");
  // Centred 2 m up and 4 m high, the wall reaches from the ground to well above the car, across
  // its path along z.
  wall->GetTransform().SetPosition({0, 2, 60});
  wall->AddComponent<physics::BoxCollider>()->SetSize({30, 4, 1});
  p.Car();
  EXPECT_TRUE(p.car->Repaired());
  p.car->Repair(); // nothing to mend: nothing happens
  EXPECT_TRUE(p.car->Repaired());
  p.Drive()->Hold(Throttle());
  // Long enough to cover the 60 m from a standing start and hit the wall at speed.
  p.Seconds(8);
  EXPECT_GT(p.car->Damage(), 0.05f);
  EXPECT_FALSE(p.car->Repaired());
  p.car->Repair();
  EXPECT_EQ(p.car->Damage(), 0.0f);
  EXPECT_TRUE(p.car->Repaired());
}

// --- Flags and runs ----------------------------------------------------------------------------

TEST(VehicleController, OnGroundFlagFollowsTheWheels) {
  Proving p;
  p.Ground();
  p.Car({0, 4, 0});
  // Three steps are 0.06 s, in which a car dropped from 4 m has barely begun to fall.
  p.Steps(3);
  EXPECT_FALSE(p.car->IsGrounded());
  p.Seconds(2);
  EXPECT_TRUE(p.car->IsGrounded());
}

TEST(VehicleController, SameScriptSameTrajectory) {
  auto run = [] {
    Proving p(DriveBehavior::Drift, 5);
    p.Ground(2000, 1000);
    p.Car();
    // The script lasts 9 s and the run 10, so the last second also covers what happens once the
    // script has ended.
    p.Drive(vehicle::ScriptedInput().Then(4, Throttle()).Then(2, {1, 0, 0.7f, 0.5f}).Then(3, {0.6f, 0, -0.4f, 0}));
    std::vector<glm::vec3> out;
    for (int i = 0; i < 10; ++i) {
      p.Seconds(1);
      out.push_back(p.Position());
    }
    return out;
  };
  const auto a = run(), b = run();
  // Compared exactly, with no tolerance: both runs build their own scene, so state left over from
  // the first would show as a difference. The message gives the seconds that differ, and the
  // lowest tells when the runs parted.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << "second " << i + 1;
}

} // namespace
