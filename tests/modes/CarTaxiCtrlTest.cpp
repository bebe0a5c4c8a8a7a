// Parking in a taxi zone: the half-second stop, driving through, leaving early, the indicator,
// and a passenger figure with its looks.

#include <set>

#include <gtest/gtest.h>

#include "game/GameTestScene.h"
#include "modes/CarTaxiCtrl.h"
#include "modes/PassengerNPC.h"
#include "modes/TaxiMissionController.h"
#include "platform/animation/Animator.h"
#include "platform/animation/Avatar.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/Image.h"
#include "support/HeadlessEngine.h"

using engine::Object;

namespace {

// The step counts expected below depend on this value: the half-second stop is 25 steps of 0.02 s.
// Changing it shifts the 27, 21 and 15 used in the tests.
constexpr double kStep = 1.0 / 50.0; // one physics step per frame
// The pick zone is centred on kInside; kOutside lies 60 units away along z, far clear of it.
const glm::vec3 kInside{0, 0, 30};
const glm::vec3 kOutside{0, 0, -30};

struct Stop {
  testsupport::HeadlessEngine run;
  Object* car = nullptr;
  CarTaxiCtrl* taxiCtrl = nullptr;
  Object* zone = nullptr;
  Object* indicator = nullptr;
  ui::Image* fill = nullptr;
  TaxiMissionController* taxi = nullptr;

  Stop() {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    indicator = run->CreateObject("imgParking");
    fill = indicator->AddComponent<ui::Image>();
    fill->fillMethod = ui::FillMethod::Radial360;
    indicator->SetActive(false);
    Object* o = run->CreateObject("TaxiMissionController");
    // Inactive until the indicator, its fill image and the single level are assigned, so the
    // component first becomes active with them in place.
    o->SetActive(false);
    taxi = o->AddComponent<TaxiMissionController>();
    taxi->imgParking = indicator;
    taxi->imgParkFill = fill;
    taxi->taxiLevels.resize(1);
    o->SetActive(true);
    zone = game_test::Trigger(run.engine(), "pick0", "Pick", kInside, {6, 2, 6});
    taxi->pickPoints.push_back(zone);
    Object* drop = game_test::Trigger(run.engine(), "drop0", "Drop", {50, 0, 0}, {6, 2, 6});
    drop->SetActive(false);
    taxi->dropPoints.push_back(drop);
    car = game_test::StandIn(run.engine(), kOutside);
    taxiCtrl = car->AddComponent<CarTaxiCtrl>();
    // These steps run with the car still outside, so a later move to kInside counts as a fresh
    // entry.
    run.Step(2, kStep);
  }
  // Physics steps until the zone is reported (hidden), at most `limit`.
  int StepsUntilReported(int limit) {
    for (int i = 1; i <= limit; ++i) {
      run.Step(1, kStep);
      // A hidden zone is the sign of a report. The count starts at 1, so the result includes the
      // step that hid it.
      if (!zone->ActiveSelf()) return i;
    }
    // Gives up after `limit` steps, so a stop that is never reported fails the comparison instead
    // of looping forever.
    return -1;
  }
};

} // namespace

TEST(CarTaxiCtrl, StayingHalfASecondReportsTheStopOnTheNextStep) {
  Stop s;
  EXPECT_EQ(s.taxiCtrl->parkImg.Get(), s.indicator); // lent by the taxi controller
  s.taxi->PreLevelStart();
  s.car->GetTransform().SetPosition(kInside);
  // The first step inside is the enter; 25 steps in it fill the indicator (0.5 s), the next reports.
  EXPECT_EQ(s.StepsUntilReported(40), 27);
  EXPECT_FALSE(s.indicator->ActiveSelf());
  EXPECT_EQ(s.taxiCtrl->fillAmount, 0.0f);
  EXPECT_FALSE(s.taxiCtrl->pickPark);
  EXPECT_NE(s.taxi->currentLevel()->passengers[0].dropPoint.Get(), nullptr); // reported: drop-off chosen
}

TEST(CarTaxiCtrl, DrivingThroughOrLeavingEarlyReportsNothing) {
  Stop s;
  s.car->GetTransform().SetPosition(kInside);
  s.run.Step(21, kStep); // 0.4 s inside
  EXPECT_TRUE(s.indicator->ActiveSelf());
  // The first of the 21 steps is the enter; the other 20 fill 20 * 0.02 / 0.5 = 0.8.
  EXPECT_NEAR(s.fill->FillAmount(), 0.8f, 0.001f);
  s.car->GetTransform().SetPosition(kOutside);
  s.run.Step(2, kStep);
  EXPECT_TRUE(s.zone->ActiveSelf());
  EXPECT_FALSE(s.indicator->ActiveSelf());
  EXPECT_EQ(s.taxiCtrl->fillAmount, 0.0f);
  // Back in: the full half second again.
  s.car->GetTransform().SetPosition(kInside);
  // Had the earlier 0.8 been kept, 5 filling steps would be enough and the report would come at
  // about step 7.
  EXPECT_EQ(s.StepsUntilReported(40), 27);
}

TEST(CarTaxiCtrl, AbandoningTheRideMidStopClearsTheIndicator) {
  Stop s;
  s.taxi->currentPlayer = s.car;
  s.taxi->PreLevelStart();
  s.car->GetTransform().SetPosition(kInside);
  // One enter step and 14 filling steps make 0.28 s, a little over half full, so the ride is
  // abandoned before any report.
  s.run.Step(15, kStep);
  ASSERT_TRUE(s.indicator->ActiveSelf());
  s.taxi->MissionAbort(); // hides the zone under the car: no leave event
  s.run.Step(2, kStep);
  EXPECT_FALSE(s.zone->ActiveSelf());
  EXPECT_FALSE(s.indicator->ActiveSelf());
  EXPECT_EQ(s.taxiCtrl->fillAmount, 0.0f);
}

TEST(CarTaxiCtrl, OtherVolumesFillNothing) {
  Stop s;
  game_test::Trigger(s.run.engine(), "mission", "mission", {20, 0, 0}, {6, 2, 6});
  s.car->GetTransform().SetPosition({20, 0, 0});
  // Forty steps exceed the 27 a pick zone needs, so too short a stay cannot explain the empty
  // fill.
  s.run.Step(40, kStep);
  EXPECT_EQ(s.taxiCtrl->fillAmount, 0.0f);
  EXPECT_FALSE(s.indicator->ActiveSelf());
}

TEST(PassengerNPC, ShowsOneLookWithItsAvatar) {
  testsupport::HeadlessEngine run;
  Object* figure = run->CreateObject("npcPassenger");
  // Activated only once the list of looks is complete.
  figure->SetActive(false);
  auto* anim = figure->AddComponent<animation::Animator>();
  auto* npc = figure->AddComponent<PassengerNPC>();
  for (int i = 0; i < 4; ++i) {
    Object* gfx = run->CreateObject("look" + std::to_string(i));
    gfx->GetTransform().SetParent(&figure->GetTransform(), false);
    auto* avatar = gfx->AddComponent<animation::Avatar>();
    avatar->height = 1.6f + 0.05f * static_cast<float>(i);
    npc->npcs.push_back(NPC{gfx, avatar, i < 2 ? Gender::Male : Gender::Female});
  }
  figure->SetActive(true);
  run.Step(1);
  std::set<int> seen;
  // If all four looks are equally likely, 30 draws miss one with a chance of about 4 * 0.75^30,
  // under one in a thousand.
  for (int k = 0; k < 30; ++k) {
    npc->RandomNPC();
    int shown = 0;
    for (const NPC& n : npc->npcs) shown += n.gfx->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    const NPC& current = npc->npcs[static_cast<std::size_t>(npc->Current())];
    EXPECT_TRUE(current.gfx->ActiveSelf());
    // The animator's avatar has to change together with the visible figure.
    EXPECT_EQ(anim->avatar.Get(), current.avatar.Get());
    seen.insert(npc->Current());
  }
  EXPECT_EQ(seen.size(), 4u);
  // A single look is always the one shown.
  npc->npcs.resize(1);
  // The previous index may be as high as 3, past the end of the shortened list, so the draw has to
  // bring it back to 0.
  npc->RandomNPC();
  EXPECT_EQ(npc->Current(), 0);
  EXPECT_TRUE(npc->npcs[0].gfx->ActiveSelf());
}
