// Parking levels: the hit counter and its 3 s spacing, failing once, completion and the level
// stored only on continue (with wrap, testing override and a bad stored level), and the
// multi-park zone.

#include <string>

#include <gtest/gtest.h>

#include "game/GameTestScene.h"
#include "modes/MultiParking.h"
#include "modes/ParkingMissionController.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "progress/GlobalValue.h"
#include "support/HeadlessEngine.h"

using engine::Object;

namespace {

// With 20 ms frames, step counts convert directly to time: 60 steps are 1.2 s.
constexpr double kFrame = 1.0 / 50.0;

// Builds a small parking scene around one controller. Members are initialised in declaration order
// and destroyed in reverse, so run must stay above hud: hud is built from the engine that run
// owns.
struct Parking {
  std::unique_ptr<testsupport::HeadlessEngine> run = std::make_unique<testsupport::HeadlessEngine>();
  std::unique_ptr<game_test::Hud> hud = std::make_unique<game_test::Hud>(run->engine());
  Object* car = nullptr;
  Object* counter = nullptr;
  ui::Text* counterText = nullptr;
  Object* popup = nullptr;
  ParkingMissionController* parking = nullptr;

  // The controller's object stays inactive until its levels, counter and popup are set, so it
  // first becomes active with complete data. One frame then passes before any test calls it.
  explicit Parking(int levels = 3) {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    // The car starts 100 units from the origin, clear of the zone that the multi-park test places
    // there.
    car = game_test::StandIn(run->engine(), {0, 0, -100});
    hud->gc->currentPlayer = car;
    counter = (*run)->CreateObject("parkingCollide");
    counter->SetActive(false);
    counterText = game_test::Label(run->engine(), "txtParkingCollide");
    popup = (*run)->CreateObject("multiParkPopup");
    popup->SetActive(false);
    Object* o = (*run)->CreateObject("ParkingMissionController");
    o->SetActive(false);
    parking = o->AddComponent<ParkingMissionController>();
    for (int i = 0; i < levels; ++i) {
      Object* level = (*run)->CreateObject("parkingLevel" + std::to_string(i));
      Object* start = (*run)->CreateObject("levelStart");
      start->GetTransform().SetParent(&level->GetTransform(), false);
      // Each level's start has its own x, so the car's position shows which level was set up:
      // index 1 gives x = 10.
      start->GetTransform().SetLocalPosition({10.0f * static_cast<float>(i), 0.3f, 5});
      level->SetActive(false);
      parking->levelTemplates.push_back(level);
    }
    parking->parkingCollide = counter;
    parking->txtParkingCollide = counterText;
    parking->multiParkPopup = popup;
    o->SetActive(true);
    run->Step(1, kFrame);
  }
  void Wait(double s) { run->RunFor(s, kFrame); }
};

} // namespace

TEST(ParkingMissionController, LevelStartsWithTheCarAtItsStartAndAFreshCounter) {
  Parking p;
  // The stored level has to be set before InitLevel, which chooses the level from it.
  progress::GlobalValue::SetParkingLevel(1);
  p.parking->InitLevel();
  ASSERT_TRUE(p.parking->_currentLevel);
  EXPECT_TRUE(p.parking->_currentLevel->ActiveSelf());
  EXPECT_NE(p.parking->_currentLevel.Get(), p.parking->levelTemplates[1].Get()); // a copy
  EXPECT_NEAR(p.car->GetTransform().Position().x, 10.0f, 1e-4f);
  EXPECT_TRUE(p.counter->ActiveSelf());
  EXPECT_EQ(p.counterText->text, "0 / 5");
}

TEST(ParkingMissionController, HitsCountThreeSecondsApartAndTheFifthFailsOnce) {
  Parking p;
  p.parking->InitLevel();
  p.parking->CarCollisionWithHurdle(); // less than 3 s after the scene started: not counted
  EXPECT_EQ(p.parking->_countCollision, 0);
  // Added to the constructor's one frame, this brings the scene just past the 3 s that the first
  // counted hit needs.
  p.Wait(3.0);
  for (int i = 0; i < 10; ++i) p.parking->CarCollisionWithHurdle(); // a scrape: counts once
  EXPECT_EQ(p.parking->_countCollision, 1);
  EXPECT_EQ(p.counterText->text, "1 / 5");
  // Each round tries a hit 2.9 s after the last counted one, then another at 3.1 s. The second
  // counts only because a refused hit does not restart the spacing; if it did, just 0.2 s would
  // have passed.
  for (int hit = 2; hit <= 5; ++hit) {
    p.Wait(2.9);
    p.parking->CarCollisionWithHurdle();
    EXPECT_EQ(p.parking->_countCollision, hit - 1); // too soon
    p.Wait(0.2);
    p.parking->CarCollisionWithHurdle();
    EXPECT_EQ(p.parking->_countCollision, hit);
  }
  EXPECT_EQ(p.counterText->text, "5 / 5");
  EXPECT_TRUE(p.parking->_isComplete);
  EXPECT_TRUE(p.hud->gc->levelFail);
  // Further hits stay at the maximum and report nothing more.
  p.hud->gc->levelFail = false;
  p.Wait(3.1);
  p.parking->CarCollisionWithHurdle();
  EXPECT_EQ(p.parking->_countCollision, 5);
  // The flag was cleared by hand above, so false here means that the extra hit did not report
  // failure a second time.
  EXPECT_FALSE(p.hud->gc->levelFail);
}

TEST(ParkingMissionController, TheNextLevelIsStoredOnlyOnContinue) {
  struct Case {
    int stored;
    bool testing;
    int testLevel;
    int next;
  };
  // With three levels, finishing level 2 wraps to 0, and the out-of-range 9 leads to 1. In the
  // testing cases testLevel takes the place of the stored 0, so 1 leads to 2 and 2 wraps to 0.
  for (const Case c : {Case{0, false, 0, 1}, Case{2, false, 0, 0}, Case{9, false, 0, 1}, Case{0, true, 1, 2}, Case{0, true, 2, 0}}) {
    Parking p;
    progress::GlobalValue::SetParkingLevel(c.stored);
    p.parking->testing = c.testing;
    p.parking->testLevel = c.testLevel;
    p.parking->InitLevel();
    // This separate reference outlives the controller's own. The checks at the end can then tell a
    // cleared field from a level object that was really destroyed.
    const engine::Ref<Object> level = p.parking->_currentLevel;
    p.parking->Parked();
    EXPECT_FALSE(p.counter->ActiveSelf());
    EXPECT_EQ(progress::GlobalValue::ParkingLevel(), c.stored) << "not before continue";
    // Success is not checked straight after Parked but 8.5 s on, which leaves time for the delayed
    // result.
    p.Wait(8.5);
    EXPECT_TRUE(p.hud->gc->isLevelSuccess);
    p.parking->ContinueOnMissionComplete();
    EXPECT_EQ(progress::GlobalValue::ParkingLevel(), c.next) << c.stored << " " << c.testing;
    // A frame has to pass before the checks below, so that the engine can carry out the level's
    // destruction.
    p.run->Step(1, kFrame);
    EXPECT_FALSE(p.parking->_currentLevel);
    EXPECT_FALSE(level); // the copy is gone
    EXPECT_FALSE(p.counter->ActiveSelf());
  }
}

TEST(ParkingMissionController, QuittingBeforeContinueKeepsTheCompletedLevelStored) {
  Parking p;
  progress::GlobalValue::SetParkingLevel(1);
  p.parking->InitLevel();
  p.parking->Parked();
  p.Wait(1.0);
  // The scene ends before the player continues: its objects go, nothing more is stored.
  for (engine::Object* o : p.run->engine().AllObjects(true)) p.run->engine().Destroy(o);
  p.run->Step(2, kFrame);
  EXPECT_EQ(ParkingMissionController::ins(), nullptr);
  // Parked had already run, so an unchanged 1 shows that neither parking nor the teardown advances
  // the stored level.
  EXPECT_EQ(progress::GlobalValue::ParkingLevel(), 1);
}

TEST(ParkingMissionController, HitsAfterParkingDoNotFailTheWonLevel) {
  Parking p;
  p.parking->InitLevel();
  // Four hits at valid spacing leave the count one short of failing. The hit after Parked is also
  // spaced widely enough, so only the parked state can keep it from failing the level.
  for (int i = 0; i < 4; ++i) {
    p.Wait(3.1);
    p.parking->CarCollisionWithHurdle();
  }
  p.parking->Parked();
  p.Wait(3.1);
  p.parking->CarCollisionWithHurdle();
  // Despite its name, _isComplete does not become true on parking; in the test above it is the
  // fifth hit that sets it.
  EXPECT_FALSE(p.parking->_isComplete);
  EXPECT_FALSE(p.hud->gc->levelFail);
}

TEST(MultiParking, TimeInTheZoneAddsUpOverVisitsThenRepeatsEveryStep) {
  Parking p;
  Object* zone = game_test::Trigger(p.run->engine(), "multiParkingZone", "Untagged", {0, 0, 0}, {6, 2, 6});
  auto* multi = zone->AddComponent<MultiParking>();
  int fired = 0;
  multi->OnPlayerPark.AddListener([&fired] { ++fired; });
  p.parking->InitLevel();
  p.car->GetTransform().SetPosition({0, 0, 0});
  p.run->Step(60, kFrame); // 1.2 s, less than the 2 s
  EXPECT_EQ(fired, 0);
  p.car->GetTransform().SetPosition({0, 0, -100});
  // These ten frames outside the zone must neither add to the time nor clear the 1.2 s already
  // gathered.
  p.run->Step(10, kFrame);
  p.car->GetTransform().SetPosition({0, 0, 0});
  p.run->Step(60, kFrame); // 2.4 s in all
  // The total passes 2 s about 0.4 s before the end, which is roughly 20 frames with one event
  // each. The loose bound leaves room for frames lost on entering the zone.
  EXPECT_GT(fired, 5);
  EXPECT_TRUE(p.popup->ActiveSelf());
  const int before = fired;
  p.run->Step(5, kFrame);
  EXPECT_EQ(fired, before + 5);
  // The message goes with the level.
  p.parking->ContinueOnMissionComplete();
  // No frame is run in between, so the popup must be hidden within the call itself.
  EXPECT_FALSE(p.popup->ActiveSelf());
}
