// The taxi controller: how pick-up and drop-off points are chosen, the passenger's timeline
// through a level, level advance and wrap, abort, and the safe choices where data falls short.

#include <set>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "game/GameTestScene.h"
#include "modes/CarTaxiCtrl.h"
#include "modes/PassengerNPC.h"
#include "modes/TaxiMissionController.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "progress/GlobalValue.h"
#include "support/HeadlessEngine.h"

using engine::Object;

namespace {

constexpr double kFrame = 1.0 / 50.0;

struct Taxi {
  testsupport::HeadlessEngine run;
  game_test::Hud hud{run.engine()};
  Object* car = nullptr;
  Object* seat = nullptr;
  Object* npc = nullptr;
  Object* arrow = nullptr;
  TaxiMissionController* taxi = nullptr;

  // Pick-up points at `picks`, drop-off points at `drops` (each a zone with a spot child).
  Taxi(const std::vector<glm::vec3>& picks, const std::vector<glm::vec3>& drops, std::vector<int> passengers = {1}) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    car = game_test::StandIn(run.engine(), {0, 0, 0});
    seat = run->CreateObject("passengerSitPos");
    seat->GetTransform().SetParent(&car->GetTransform(), false);
    seat->GetTransform().SetLocalPosition({0.4f, 0.5f, 0});
    car->AddComponent<CarTaxiCtrl>()->passengerSitPos = seat;
    npc = run->CreateObject("npcPassenger");
    npc->AddComponent<animation::Animator>();
    npc->AddComponent<PassengerNPC>();
    npc->SetActive(false);
    arrow = run->CreateObject("arrow");
    arrow->SetActive(false);
    Object* o = run->CreateObject("TaxiMissionController");
    o->SetActive(false);
    taxi = o->AddComponent<TaxiMissionController>();
    for (int n : passengers) {
      Level l;
      l.totalPassengers = n;
      l.pickDist = 100;
      l.dropDist = 150;
      taxi->taxiLevels.push_back(l);
    }
    for (std::size_t i = 0; i < picks.size(); ++i) taxi->pickPoints.push_back(Zone("pick" + std::to_string(i), "Pick", picks[i]));
    for (std::size_t i = 0; i < drops.size(); ++i) taxi->dropPoints.push_back(Zone("drop" + std::to_string(i), "Drop", drops[i]));
    taxi->npcPassenger = npc;
    taxi->arrow = arrow;
    o->SetActive(true);
    run.Step(1, kFrame);
    taxi->currentPlayer = car;
  }
  Object* Zone(const std::string& name, const std::string& tag, const glm::vec3& at) {
    Object* z = game_test::Trigger(run.engine(), name, tag, at, {4, 2, 4});
    Object* spot = run->CreateObject(name + "Spot");
    spot->GetTransform().SetParent(&z->GetTransform(), false);
    spot->GetTransform().SetLocalPosition({3, 0, 0});
    z->SetActive(false);
    return z;
  }
  Passenger& P(int i) { return taxi->currentLevel()->passengers[static_cast<std::size_t>(i)]; }
  glm::vec3 NpcAt() { return npc->GetTransform().Position(); }
  glm::vec3 SpotOf(Object* zone) { return zone->GetTransform().Child(0)->Position(); }
};

} // namespace

TEST(TaxiMissionController, PointChoiceTable) {
  struct Case {
    const char* what;
    std::vector<glm::vec3> picks;
    std::set<int> allowed; // indexes of pick points that may be chosen
  };
  const std::vector<Case> cases = {
      {"in range: any of the near ones", {{300, 0, 0}, {10, 0, 0}, {0, 0, 40}, {0, 0, -150}}, {1, 2}},
      {"none in range: the nearest", {{300, 0, 0}, {0, 0, 150}, {-200, 0, 0}}, {1}},
      {"none in range, a tie: the first listed", {{0, 0, 180}, {180, 0, 0}, {0, 0, -400}}, {0}},
  };
  for (const Case& c : cases) {
    std::set<int> seen;
    Taxi t(c.picks, {{0, 0, 500}});
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
      engine::Random::Seed(seed);
      t.taxi->InitLevel(); // the full set again
      t.taxi->PreLevelStart();
      Object* chosen = t.P(0).pickPoint.Get();
      ASSERT_NE(chosen, nullptr) << c.what;
      int index = -1;
      for (std::size_t i = 0; i < t.taxi->pickPoints.size(); ++i)
        if (t.taxi->pickPoints[i].Get() == chosen) index = static_cast<int>(i);
      seen.insert(index);
      EXPECT_TRUE(chosen->ActiveSelf()) << c.what;
      EXPECT_EQ(t.taxi->pickPointsLevel.size(), c.picks.size() - 1) << c.what;
      // The candidates left are nearest first.
      for (std::size_t i = 1; i < t.taxi->pickPointsLevel.size(); ++i)
        EXPECT_LE(glm::length(t.taxi->pickPointsLevel[i - 1]->GetTransform().Position()),
                  glm::length(t.taxi->pickPointsLevel[i]->GetTransform().Position()));
    }
    EXPECT_EQ(seen, c.allowed) << c.what; // every allowed point comes up over a dozen seeds
  }
}

TEST(TaxiMissionController, ThePassengerWaitsRidesAndGetsOutOnTime) {
  Taxi t({{20, 0, 0}, {-30, 0, 0}}, {{0, 0, 60}, {0, 0, -90}}, {2, 1});
  auto* anim = t.npc->GetComponent<animation::Animator>();
  t.taxi->PreLevelStart();
  EXPECT_TRUE(t.npc->ActiveSelf());
  Object* pick0 = t.P(0).pickPoint.Get();
  t.run.RunFor(1.1, kFrame); // the figure walks on at the first spot after 1 s
  EXPECT_LT(glm::length(t.NpcAt() - t.SpotOf(pick0)), 0.01f);
  EXPECT_FALSE(anim->GetBool("sit"));

  // Picked up where the car stands: the drop-off is chosen from there at once.
  t.car->GetTransform().SetPosition(pick0->GetTransform().Position());
  pick0->SetActive(false); // as the car's taxi component does when it reports
  t.taxi->PassengerPick();
  Object* drop0 = t.P(0).dropPoint.Get();
  ASSERT_NE(drop0, nullptr);
  EXPECT_TRUE(drop0->ActiveSelf());
  auto* walker = t.npc->GetComponent<PassengerNPC>();
  const float fromCar = glm::length(t.NpcAt() - t.car->GetTransform().Position());
  t.run.RunFor(0.5, kFrame); // behind the fade it walks towards the door on the seat's side
  EXPECT_TRUE(walker->Walking());
  EXPECT_GT(anim->GetFloat("Speed"), 0.1f);
  EXPECT_LT(glm::length(t.NpcAt() - t.car->GetTransform().Position()), fromCar - 0.4f);
  t.run.RunFor(0.6, kFrame); // seated after one real second
  EXPECT_EQ(t.npc->GetTransform().Parent(), &t.seat->GetTransform());
  EXPECT_TRUE(anim->GetBool("sit"));
  EXPECT_FALSE(walker->Walking());

  // Dropped off: out at the drop-off spot after 1 s and walking off, away from the car; at the
  // next pick-up spot after 10 s.
  t.taxi->PassengerDrop();
  EXPECT_EQ(t.taxi->passengerIndex, 1);
  Object* pick1 = t.P(1).pickPoint.Get();
  ASSERT_NE(pick1, nullptr);
  EXPECT_NE(pick1, pick0);
  EXPECT_TRUE(pick1->ActiveSelf());
  t.run.RunFor(0.9, kFrame);
  EXPECT_EQ(t.npc->GetTransform().Parent(), &t.seat->GetTransform()); // still riding at 0.9 s
  t.run.RunFor(0.2, kFrame);
  EXPECT_EQ(t.npc->GetTransform().Parent(), nullptr);
  EXPECT_LT(glm::length(t.NpcAt() - t.SpotOf(drop0)), 0.2f); // a step or two from the spot
  EXPECT_TRUE(walker->Walking());
  EXPECT_FALSE(anim->GetBool("sit"));
  const glm::vec3 car = t.car->GetTransform().Position();
  t.run.RunFor(8.5, kFrame); // at 9.6 s: walked off and standing
  EXPECT_FALSE(walker->Walking());
  EXPECT_EQ(anim->GetFloat("Speed"), 0.0f);
  EXPECT_NEAR(glm::length(t.NpcAt() - t.SpotOf(drop0)), TaxiMissionController::kWalkAwayDistance, 0.01f);
  EXPECT_GT(glm::length(t.NpcAt() - car), glm::length(t.SpotOf(drop0) - car) + 4.0f);
  t.run.RunFor(0.6, kFrame);
  EXPECT_LT(glm::length(t.NpcAt() - t.SpotOf(pick1)), 0.01f);

  // The last drop-off completes the level: next level stored, result shown, figure gone 10 s on.
  t.taxi->PassengerPick();
  t.taxi->PassengerDrop();
  EXPECT_EQ(progress::GlobalValue::TaxiLevel(), 1);
  EXPECT_EQ(t.taxi->levelIndex, 1);
  EXPECT_TRUE(t.hud.gc->isLevelSuccess);
  EXPECT_FALSE(t.arrow->ActiveSelf());
  EXPECT_EQ(t.taxi->pickPointsLevel.size(), 2u); // all points available again
  EXPECT_EQ(t.taxi->dropPointsLevel.size(), 2u);
  t.run.RunFor(9.5, kFrame);
  EXPECT_TRUE(t.npc->ActiveSelf());
  t.run.RunFor(0.7, kFrame);
  EXPECT_FALSE(t.npc->ActiveSelf());
}

TEST(TaxiMissionController, LevelsAdvanceAndWrapAndABadStoredLevelPlaysTheFirst) {
  struct Case {
    int stored;
    int played;
    int next;
  };
  for (const Case c : {Case{0, 0, 1}, Case{2, 2, 0}, Case{7, 0, 1}, Case{-3, 0, 1}}) {
    Taxi t({{20, 0, 0}}, {{0, 0, 60}}, {1, 1, 1});
    progress::GlobalValue::SetTaxiLevel(c.stored);
    t.taxi->InitLevel();
    EXPECT_EQ(t.taxi->levelIndex, c.played) << c.stored;
    t.taxi->PreLevelStart();
    t.taxi->PassengerPick();
    t.taxi->PassengerDrop(); // one passenger: complete on the first drop-off
    EXPECT_EQ(progress::GlobalValue::TaxiLevel(), c.next) << c.stored;
  }
}

TEST(TaxiMissionController, AbortHidesTheRideAndKeepsTheLevel) {
  Taxi t({{20, 0, 0}, {40, 0, 0}}, {{0, 0, 60}, {0, 0, 80}}, {2, 1});
  t.taxi->PreLevelStart();
  t.taxi->PassengerPick();
  Object* pick = t.P(0).pickPoint.Get();
  Object* drop = t.P(0).dropPoint.Get();
  pick->SetActive(true); // as if the car had not hidden it
  t.taxi->MissionAbort();
  EXPECT_FALSE(pick->ActiveSelf());
  EXPECT_FALSE(drop->ActiveSelf());
  EXPECT_FALSE(t.npc->ActiveSelf());
  EXPECT_FALSE(t.arrow->ActiveSelf());
  EXPECT_EQ(progress::GlobalValue::TaxiLevel(), 0);
  EXPECT_EQ(t.taxi->pickPointsLevel.size(), 2u);
  // The aborted ride's seat timer does not bring the figure back.
  t.run.RunFor(1.5, kFrame);
  EXPECT_FALSE(t.npc->ActiveSelf());
}

TEST(TaxiMissionController, MorePassengersThanPointsReusesThemOnlyOnceAllAreUsed) {
  Taxi t({{20, 0, 0}, {40, 0, 0}}, {{0, 0, 60}, {0, 0, 80}, {0, 0, 90}}, {3});
  t.taxi->PreLevelStart();
  std::vector<Object*> picks;
  for (int i = 0; i < 3; ++i) {
    picks.push_back(t.P(i).pickPoint.Get());
    t.taxi->PassengerPick();
    if (i < 2) t.taxi->PassengerDrop();
  }
  ASSERT_NE(picks[2], nullptr);
  EXPECT_NE(picks[0], picks[1]);
  std::set<Object*> drops{t.P(0).dropPoint.Get(), t.P(1).dropPoint.Get(), t.P(2).dropPoint.Get()};
  EXPECT_EQ(drops.size(), 3u); // three drop-off points: none used twice
}

TEST(TaxiMissionController, ACarWithoutASeatLosesThePassengerFigure) {
  Taxi t({{20, 0, 0}}, {{0, 0, 60}});
  t.car->GetComponent<CarTaxiCtrl>()->passengerSitPos = nullptr;
  t.taxi->PreLevelStart();
  t.taxi->PassengerPick();
  t.run.RunFor(1.1, kFrame);
  EXPECT_FALSE(t.npc->ActiveSelf());
  t.taxi->PassengerDrop(); // the ride still completes
  EXPECT_EQ(progress::GlobalValue::TaxiLevel(), 0); // one level: wraps to 0
  EXPECT_TRUE(t.hud.gc->isLevelSuccess);
}
