// The player car's mission sensor: progress from trigger contacts (checkpoints in order, boxes,
// end markers, pick-ups, mission zones), the win and its time reduction and retirement, the
// drift target, pushes on hit bodies, and the distance it measures and stores.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <climits>

#include "game/CarController.h"
#include "game/Checkpoint.h"
#include "game/DirectionArrow.h"
#include "game/GameTestScene.h"
#include "game/MissionTypeSelect.h"
#include "game/Missions.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/ScriptedInput.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "support/HeadlessEngine.h"

using namespace game_test;
using engine::Object;

namespace {

struct Sensor {
  testsupport::HeadlessEngine run;
  Hud hud{run.engine()};
  Object* car = nullptr;
  CarController* sensor = nullptr;
  DirectionArrow* arrow = nullptr;

  Sensor() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    Object* a = run->CreateObject("Arrow");
    arrow = a->AddComponent<DirectionArrow>();
    // The arrow starts hidden, so a test that finds it active knows that mission set-up showed it.
    a->SetActive(false);
    hud.gc->dirArrow = arrow;
    car = StandIn(run.engine());
    sensor = car->AddComponent<CarController>();
    // One frame lets the sensor start up before a test changes its fields.
    run.Step(1, kStep);
  }
  Missions& Mission(MissionType type, Object* items = nullptr) {
    // The reference points into the controller's mission vector, so it dangles once a test assigns
    // a new vector.
    Missions& m = hud.gc->missions[0];
    m.missionType = type;
    m.missionItems = items;
    m.givenTime = 60;
    return m;
  }
  // Drives the stand-in into `at` and holds it there a few steps.
  void Visit(const glm::vec3& at) {
    // This is a teleport, so triggers between the old and the new place are not touched. A test
    // can therefore choose exactly which piece is hit.
    car->GetTransform().SetPosition(at);
    run.Step(3, kStep);
  }
  // z = -100 lies far behind the triggers, which these tests place at z = 0 or beyond, so going
  // there ends a contact.
  void Away() { Visit({0, 0, -100}); }
};

// Lines up n checkpoints along +z, 10 apart: three of them stand at z = 10, 20 and 30. The parent
// is returned inactive, so nothing can be hit until SetupMission shows it.
Object* CheckpointChain(Sensor& s, int n) {
  Object* items = s.run->CreateObject("Items");
  for (int i = 0; i < n; ++i) {
    Object* cp = Trigger(s.run.engine(), "CP" + std::to_string(i), "checkPoint", {0, 0, 10.0f * (i + 1)}, {2, 2, 2}, items);
    cp->AddComponent<Checkpoint>();
  }
  items->SetActive(false);
  return items;
}

// Walks a three-checkpoint mission from set-up to win. The state is checked before each visit, so
// a checkpoint that is shown too early or a win that is counted too early fails at the step where
// it happens.
TEST(CarController, CheckpointChainCountsInOrderAndWinsOnTheLast) {
  Sensor s;
  Object* items = CheckpointChain(s, 3);
  Missions& m = s.Mission(MissionType::checkPoints, items);
  s.sensor->SetupMission(&m);
  EXPECT_EQ(m.checkPointsToPick, 3);
  EXPECT_EQ(s.hud.counter->text, "0 / 3");
  EXPECT_TRUE(s.arrow->GetObject().ActiveSelf());
  ASSERT_EQ(s.sensor->allCheckPoints.size(), 3u);
  EXPECT_TRUE(s.hud.gc->startTimer);
  EXPECT_EQ(s.hud.gc->interval, 60.0f);

  const char* shown[] = {"1 / 3", "2 / 3", "3 / 3"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Order is kept by visibility: before visit i only checkpoint i is active, so a later one
    // cannot be hit out of turn.
    for (int j = 0; j < 3; ++j) EXPECT_EQ(s.sensor->allCheckPoints[j]->ActiveSelf(), j == i) << "checkpoint " << j;
    EXPECT_EQ(s.arrow->destination.Get(), s.sensor->allCheckPoints[i].Get());
    EXPECT_EQ(m.successCounter, 0);
    s.Visit({0, 0, 10.0f * (i + 1)});
    EXPECT_EQ(s.hud.counter->text, shown[i]);
  }
  EXPECT_EQ(m.successCounter, 1);
  EXPECT_TRUE(m.isCompletedOnce);
  EXPECT_EQ(m.givenTime, 60);  // no reduction set
  // The running count goes back to zero for the next attempt, while the counter text keeps the
  // final "3 / 3" from the last contact.
  EXPECT_EQ(s.sensor->CheckPCounter, 0);
  EXPECT_FALSE(s.hud.counterPanel->ActiveSelf()); // hidden at once on the win
  EXPECT_FALSE(s.hud.gc->startTimer);
  EXPECT_FALSE(s.sensor->MissionRunning());
}

// SetupMission is not called here, so the same tags that count during a mission must leave both
// counters and the mission untouched.
TEST(CarController, CountingTagsOutsideAMissionAreIgnored) {
  Sensor s;
  Trigger(s.run.engine(), "CP", "checkPoint", {0, 0, 10});
  Trigger(s.run.engine(), "Box", "Crumbler", {0, 0, 20});
  s.Visit({0, 0, 10});
  s.Visit({0, 0, 20});
  EXPECT_EQ(s.sensor->CheckPCounter, 0);
  EXPECT_EQ(s.sensor->countDistruction, 0);
  EXPECT_EQ(s.hud.gc->missions[0].successCounter, 0);
}

TEST(CarController, DestructionWinsOnTheFifthBoxAndOnlyOnce) {
  Sensor s;
  Object* items = s.run->CreateObject("Boxes");
  // Six boxes for a target of five, so one is left to hit after the win. The parent stays active
  // from the start, unlike in the checkpoint chain.
  for (int i = 0; i < 6; ++i) Trigger(s.run.engine(), "Box" + std::to_string(i), "Crumbler", {0, 0, 10.0f * (i + 1)}, {2, 2, 2}, items);
  Missions& m = s.Mission(MissionType::destruction, items);
  m.boxesToDistruct = 5;
  s.sensor->SetupMission(&m);
  for (int i = 0; i < 6; ++i) {
    s.Visit({0, 0, 10.0f * (i + 1)});
    // i counts from zero, so i = 4 is the fifth box. The counter must go to 1 there and stay at 1
    // for the sixth.
    EXPECT_EQ(m.successCounter, i >= 4 ? 1 : 0) << "box " << i + 1;
    if (i < 5) {
      EXPECT_EQ(s.hud.counter->text, std::to_string(i + 1) + " / 5");
    }
  }
  EXPECT_EQ(s.sensor->countDistruction, 5); // the sixth box after the win counts for nothing
}

// One row of the reduction table: the starting limit, the cut per win, the floor and the number of
// wins, then the limit left afterwards and whether the zone is retired.
struct ReductionCase {
  int givenTime, reduce, minimum, wins;
  int expectGiven;
  bool expectRetired;
};

class CarControllerReduction : public ::testing::TestWithParam<ReductionCase> {};

// Wins the same mission several times by driving to its finish marker, then checks the shortened
// limit and the state of the zone's collider. The mission keeps its data between attempts, so each
// win starts from the limit the previous one left.
TEST_P(CarControllerReduction, WinsShortenTheLimitAndRetireTheZone) {
  const ReductionCase c = GetParam();
  Sensor s;
  Object* zone = Trigger(s.run.engine(), "Zone", "mission", {50, 0, 0});
  Object* items = s.run->CreateObject("Items");
  Trigger(s.run.engine(), "Finish", "endDistence", {0, 0, 10}, {2, 2, 2}, items);
  items->SetActive(false);
  Missions& m = s.Mission(MissionType::crossDistence, items);
  m.missionZone = zone;
  m.givenTime = c.givenTime;
  m.reduceTime_ForNextMission = c.reduce;
  m.minimumtime_ForMission = c.minimum;
  for (int w = 0; w < c.wins; ++w) {
    // Nothing is put back by hand: every set-up shows the finish marker again.
    s.sensor->SetupMission(&m);
    Object* marker = s.run->Find("Finish");
    ASSERT_NE(marker, nullptr) << "attempt " << w + 1;
    // The countdown takes the already shortened limit: in the two-win row the first attempt starts
    // at 60 and the second at 50.
    EXPECT_EQ(s.hud.gc->interval, static_cast<float>(m.givenTime));
    s.Visit({0, 0, 10});
    EXPECT_FALSE(marker->ActiveSelf());
    // The car must leave the marker's place, or the next set-up would show the marker around a car
    // that is already standing there.
    s.Away();
  }
  EXPECT_EQ(m.successCounter, c.wins);
  EXPECT_EQ(m.givenTime, c.expectGiven);
  EXPECT_EQ(m.minimumTimeReached, c.expectRetired);
  // Retirement switches off the zone's collider, so the car can no longer trigger that mission by
  // driving in.
  EXPECT_EQ(zone->GetComponent<physics::Collider>()->Enabled(), !c.expectRetired);
}

// In these rows a zone retires when one more cut would bring the limit down to the minimum. 60
// less 10 gives 50, and another 10 would leave 40, above 30, so it stays. After a second win the
// limit is 40, the next cut would reach 30, and it retires. 45 after three cuts of 5 is 30, and 25
// is still above 20.
INSTANTIATE_TEST_SUITE_P(Limits, CarControllerReduction,
                         ::testing::Values(ReductionCase{60, 10, 30, 1, 50, false}, ReductionCase{60, 10, 30, 2, 40, true},
                                           ReductionCase{45, 5, 20, 3, 30, false}, ReductionCase{30, 10, 10, 1, 20, true}));

TEST(CarController, DriftMissionWinsAtTheTargetAndZeroesTheDisplay) {
  Sensor s;
  // The drive behaviour is static state, and the mission switches it to Drift. It is reset here
  // and again at the end so neighbouring tests are not affected.
  vehicle::VehicleSettings::Reset();
  Missions& m = s.Mission(MissionType::earnWithDrift);
  m.driftPointsToEarn = 500;
  s.sensor->SetupMission(&m);
  EXPECT_TRUE(s.sensor->isDriftMission);
  EXPECT_EQ(vehicle::VehicleSettings::Behavior(), vehicle::DriveBehavior::Drift);
  s.run.Step(1, kStep);
  EXPECT_EQ(s.hud.drift->text, "0 /500"); // refreshed every frame, whole points
  // The score is written directly instead of being earned by driving. 499.6 is shown as 499, cut
  // and not rounded up, and does not win yet; exactly 500 does.
  s.sensor->driftScore = 499.6f;
  s.run.Step(1, kStep);
  EXPECT_EQ(s.hud.drift->text, "499 /500");
  EXPECT_EQ(m.successCounter, 0);
  s.sensor->driftScore = 500.0f;
  s.run.Step(1, kStep);
  EXPECT_EQ(m.successCounter, 1);
  EXPECT_FALSE(s.sensor->isDriftMission);
  EXPECT_EQ(s.sensor->driftScore, 0.0f);
  vehicle::VehicleSettings::Reset();
}

TEST(CarController, PickUpIsCollectedCountedStoredAndShownForAMoment) {
  Sensor s;
  engine::Prefs::SetInt("TotalPickUps", 7);
  // The sensor already started in the fixture, before the stored value was written, so its own
  // total has to be set to match.
  s.sensor->Total_Pick = 7;
  Object* pick = Trigger(s.run.engine(), "Gem", "pick", {0, 0, 10});
  // The reference turns empty once the object is destroyed, which shows that the gem was removed
  // and not just hidden.
  engine::Ref<Object> ref(pick);
  s.Visit({0, 0, 10});
  EXPECT_FALSE(ref);
  EXPECT_EQ(s.sensor->Total_Pick, 8);
  EXPECT_EQ(engine::Prefs::GetInt("TotalPickUps"), 8);
  EXPECT_EQ(s.hud.pick->text, "8");
  EXPECT_TRUE(s.hud.pickPanel->GetObject().ActiveSelf());
  s.run.RunFor(1.6, kStep);
  EXPECT_FALSE(s.hud.pickPanel->GetObject().ActiveSelf());
  // At the int limit the count stays there instead of wrapping to a negative number.
  engine::Prefs::SetInt("TotalPickUps", INT_MAX);
  s.sensor->Total_Pick = INT_MAX;
  const engine::Ref<Object> last = Trigger(s.run.engine(), "Gem", "pick", {0, 0, 10});
  s.Visit({0, 0, 10});
  s.Visit({0, 0, 10});
  EXPECT_FALSE(last);
  EXPECT_EQ(s.sensor->Total_Pick, INT_MAX);
  EXPECT_EQ(engine::Prefs::GetInt("TotalPickUps"), INT_MAX);
}

TEST(CarController, StandingInAZoneSelectsItsMissionAndLeavingClearsTheStatement) {
  Sensor s;
  Object* zone = Trigger(s.run.engine(), "Zone", "mission", {0, 0, 10}, {4, 2, 4});
  zone->AddComponent<MissionTypeSelect>()->missionType = MissionType::crossDistence;
  // Two missions with the zone on the second, so choosing the first entry regardless of the zone
  // would fail. Assigning the vector also invalidates earlier pointers to missions.
  s.hud.gc->missions = std::vector<Missions>(2);
  s.hud.gc->missions[1].missionZone = zone;
  s.hud.gc->missions[1].missionStatement = "Reach the pier";
  s.run.Step(1, kStep);
  // With this flag set, the first visit still selects the mission but shows no statement. Leaving
  // the zone clears the flag, so the second visit shows the text.
  s.hud.gc->removeMissionStatement = true;
  s.Visit({0, 0, 10});
  EXPECT_EQ(s.hud.gc->trigMission, &s.hud.gc->missions[1]);
  EXPECT_FALSE(s.hud.missionPanel->ActiveSelf() && s.hud.missionText->text == "Reach the pier"); // suppressed
  s.Away();
  EXPECT_FALSE(s.hud.gc->removeMissionStatement);
  s.Visit({0, 0, 10});
  EXPECT_TRUE(s.hud.missionPanel->ActiveSelf());
  EXPECT_EQ(s.hud.missionText->text, "Reach the pier");
  s.Away();
  EXPECT_FALSE(s.hud.missionPanel->ActiveSelf());
}

TEST(CarController, StartPointPlacesTheCar) {
  Sensor s;
  Object* start = s.run->CreateObject("Start");
  start->GetTransform().SetPosition({5, 0, 7});
  // A yaw of 90 degrees turns the forward axis from +z to +x, which is the direction checked
  // below.
  start->GetTransform().SetEulerAngles({0, 90, 0});
  Missions& m = s.Mission(MissionType::crossDistence);
  m.startpos = start;
  s.sensor->SetupMission(&m);
  EXPECT_LT(glm::distance(s.car->GetTransform().Position(), glm::vec3(5, 0, 7)), 1e-4f);
  EXPECT_LT(glm::distance(s.car->GetTransform().Forward(), glm::vec3(1, 0, 0)), 1e-4f);
}

// --- With the real car ---------------------------------------------------------------------

struct Drive {
  testsupport::HeadlessEngine run;
  vehicle::VehicleController* car = nullptr;
  CarController* sensor = nullptr;

  // The stored distance has to be written before the sensor is added, because the sensor takes it
  // over as its starting total; the test reads 10 from it without stepping a frame.
  explicit Drive(float storedKm) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    vehicle::VehicleSettings::Reset();
    engine::Prefs::SetFloat("DistenceCovered", storedKm);
    Object* g = run->CreateObject("Ground");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0. It is 3000 long around z =
    // 1450, which leaves 50 behind the car and 2950 ahead.
    g->GetTransform().SetPosition({0, -0.5f, 1450});
    g->AddComponent<physics::BoxCollider>()->SetSize({400, 1, 3000});
    car = vehicle::CarBuilder::Build(run.engine(), vehicle::VehicleTuning{}, {0, 0.1f, 0});
    // Player input is off, so the car stands still until the test gives it a scripted source.
    car->SetUsePlayerInput(false);
    car->GetObject().SetTag("Player");
    sensor = car->GetObject().AddComponent<CarController>();
  }
  ~Drive() { vehicle::VehicleSettings::Reset(); }
};

TEST(CarController, TripDistanceFollowsTheRoadAndTheTotalIsStoredOnce) {
  Drive d(10.0f);
  EXPECT_EQ(d.sensor->textDis, 10.0f);
  d.run.RunFor(2.0, kStep);
  // Distances are in kilometres, so this allows one centimetre while the car settles on its
  // wheels.
  EXPECT_LT(d.sensor->SessionDistence, 1e-5f); // standing still adds nothing
  const glm::vec3 from = d.car->GetTransform().Position();
  auto input = std::make_shared<vehicle::ScriptedInput>();
  input->Hold({1, 0, 0, 0});
  d.car->SetInputSource(input);
  d.run.RunFor(8.0, kStep);
  d.car->SetInputSource(nullptr);
  // Straight-line metres turned into kilometres. The comparison holds because the car is not
  // steered; on a curved path the travelled distance would be longer than this line.
  const float driven = glm::distance(from, d.car->GetTransform().Position()) / 1000.0f;
  // Requires at least 50 metres, so that a car that hardly moved cannot meet the 3 percent
  // tolerance below by accident.
  ASSERT_GT(driven, 0.05f);
  EXPECT_NEAR(d.sensor->SessionDistence, driven, driven * 0.03f);

  d.sensor->CalculateTotalDistance();
  const float first = engine::Prefs::GetFloat("DistenceCovered");
  EXPECT_FLOAT_EQ(first, 10.0f + d.sensor->SessionDistence);
  // A second call must not add the trip again: the total stays the stored 10 plus the session
  // distance, however often it is written.
  d.sensor->CalculateTotalDistance();
  EXPECT_EQ(engine::Prefs::GetFloat("DistenceCovered"), first);
  EXPECT_EQ(d.sensor->totalDistanceCovered, first);
  // Removing the vehicle writes the total once more (the car still rolls for that frame).
  const float trip = d.sensor->SessionDistence;
  d.run->Destroy(&d.car->GetObject());
  d.run.Step(1, kStep);
  EXPECT_GE(engine::Prefs::GetFloat("DistenceCovered"), 10.0f + trip);
  // The tolerance is one metre, room for the last frame of rolling.
  EXPECT_NEAR(engine::Prefs::GetFloat("DistenceCovered"), 10.0f + trip, 0.001f);
}

TEST(CarController, HitBodiesArePushedAwayAndUp) {
  // A light ball dropped on the car's roof, off centre: with the sensor's push it is thrown
  // up and away; without it, it just lands.
  float peak[2] = {0, 0}, side[2] = {0, 0};
  // The first pass is the baseline without the sensor and the second adds it, so the two array
  // entries differ only by the sensor's push.
  for (int withSensor = 0; withSensor < 2; ++withSensor) {
    testsupport::HeadlessEngine run;
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    Object* car = StandIn(run.engine(), {0, 0, 0});
    car->GetComponent<physics::BoxCollider>()->SetSize({2, 1, 2});
    if (withSensor) car->AddComponent<CarController>();
    Object* ball = run->CreateObject("Ball");
    // The roof is at 0.5 and the ball's radius is 0.2, so it rests at 0.7. It starts 0.1 above
    // that and off centre along x, which gives the push a sideways direction.
    ball->GetTransform().SetPosition({0.4f, 0.8f, 0});
    ball->AddComponent<physics::SphereCollider>()->SetRadius(0.2f);
    ball->AddComponent<physics::RigidBody>()->SetMass(0.2f);
    bool touched = false;
    for (int i = 0; i < 60; ++i) {
      run.Step(1, kStep);
      const glm::vec3 at = ball->GetTransform().Position();
      if (at.y < 0.75f) touched = true;
      // Height counts only after the ball has come down. Otherwise its starting height, 0.1 above
      // rest, would already break the baseline's 0.05 limit.
      if (touched) peak[withSensor] = std::max(peak[withSensor], at.y - 0.7f);
      side[withSensor] = at.x - 0.4f;
    }
    EXPECT_TRUE(touched);
  }
  EXPECT_LT(peak[0], 0.05f);
  EXPECT_GT(peak[1], 0.3f);
  // The sideways shift is the value from the last step, measured against the baseline so that
  // ordinary rolling on the roof does not pass as a push.
  EXPECT_GT(side[1], side[0] + 0.1f);
}

} // namespace
