// The shipped driving scene ("Game" from assets/scenes), played in process on the headless
// engine as a player would: taps through the pointer, the car spawned from the garage's choice.
// What a player hears (the sound manager's history) and what a throwing click handler costs.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "game/GameController.h"
#include "game/ModeHandler.h"
#include "modes/ParkingMissionController.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/GlobalValue.h"
#include "support/HeadlessEngine.h"

namespace {

class GameSceneTest : public ::testing::Test {
protected:
  testsupport::HeadlessEngine h;
  GameController* gc = nullptr;

  void SetUp() override {
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    ModeHandler::mode = Mode::Free;
    ASSERT_TRUE(h->Scenes().Load("Game"));
    h.Step();
    gc = GameController::ins();
    ASSERT_NE(gc, nullptr);
  }

  // How many times the named clip has started so far.
  static int Heard(const std::string& clip) {
    const auto& history = audio::AudioManager::Current().History();
    return static_cast<int>(std::count_if(history.begin(), history.end(),
                                          [&](const audio::AudioManager::PlayRecord& r) { return r.clipName == clip; }));
  }

  // Taps the middle of the named button, as a finger would, and plays the frame that handles it.
  void Tap(const std::string& name) {
    engine::Object* o = h->Find(name);
    ASSERT_NE(o, nullptr) << name;
    ui::UiInput::Of(h.engine()).Tap(o->GetComponent<ui::Image>()->ScreenRect().Center());
    ui::UiInput::Of(h.engine()).Leave();
    h.Step();
  }
};

TEST_F(GameSceneTest, TheSpawnButtonTapsPopUpsAndTheWinAreHeard) {
  h.RunFor(0.5);
  EXPECT_EQ(Heard("SpawnFX"), 1); // the car arriving at the spawn point

  Tap("btnPause");
  EXPECT_TRUE(gc->PauseCanvas->ActiveSelf());
  EXPECT_EQ(Heard("ButtonSound"), 1);
  EXPECT_EQ(Heard("PopUp"), 0);
  h.RunFor(0.3);
  EXPECT_EQ(Heard("PopUp"), 1); // the pause panel popping up

  Tap("imgCtrls1"); // a button on the pause panel
  EXPECT_EQ(Heard("ButtonSound"), 2);
  Tap("btnResume");
  EXPECT_FALSE(gc->PauseCanvas->ActiveSelf());
  EXPECT_EQ(Heard("ButtonSound"), 3);

  // A win: the level-up panel comes up a second later, with confetti.
  gc->MissionCompleteShow(true, 1);
  h.RunFor(1.5);
  EXPECT_TRUE(gc->LevelUpCanvas->ActiveSelf());
  EXPECT_EQ(Heard("Confetti"), 1);
  Tap("btnContinue");
  EXPECT_EQ(Heard("ButtonSound"), 4);
  h.RunFor(1.5);
  EXPECT_FALSE(gc->LevelUpCanvas->ActiveSelf());

  // The fuel panel pops up while the game time stands still, and is heard all the same.
  gc->vehicleController->SetFuelLevel(0);
  h.Step(3);
  EXPECT_TRUE(gc->canvasFuel->ActiveSelf());
  EXPECT_EQ(engine::Time::TimeScale(), 0.0);
  EXPECT_EQ(Heard("PopUp"), 2);
}

TEST_F(GameSceneTest, AThrowingClickHandlerIsLoggedAndThePlayGoesOn) {
  engine::Log::Clear();
  h->Find("btnPause")->GetComponent<ui::Button>()->onClick.AddListener([] { throw std::runtime_error("handler boom"); });
  const auto frames = engine::Time::FrameCount();
  EXPECT_NO_THROW(Tap("btnPause"));
  EXPECT_TRUE(engine::Log::Has(engine::LogLevel::Error, "event listener threw: handler boom"));
  // The scene's own handlers ran, and every later frame runs.
  EXPECT_TRUE(gc->PauseCanvas->ActiveSelf());
  EXPECT_EQ(Heard("ButtonSound"), 1);
  h.Step(10);
  EXPECT_EQ(engine::Time::FrameCount(), frames + 11);
  Tap("btnResume");
  EXPECT_FALSE(gc->PauseCanvas->ActiveSelf());
}

TEST_F(GameSceneTest, AParkingLevelShowsItsSpawnRingAndAWinItsConfetti) {
  progress::GlobalValue::SetModeSelected(static_cast<int>(Mode::Parking));
  ASSERT_TRUE(h->Scenes().Load("Game"));
  h.Step();
  gc = GameController::ins();
  ASSERT_NE(gc, nullptr);
  ParkingMissionController* parking = ParkingMissionController::ins();
  ASSERT_NE(parking, nullptr);
  ASSERT_TRUE(parking->_currentLevel);
  const int spawnsBefore = Heard("SpawnFX");
  h.RunFor(0.3);
  // The car placed at the level's start passes through the start's trigger: ring and sound.
  engine::Object* ring = h->Find("spawnFx"); // only shown objects are found
  ASSERT_NE(ring, nullptr);
  EXPECT_TRUE(ring->GetTransform().IsChildOf(parking->_currentLevel->GetTransform()));
  EXPECT_GT(Heard("SpawnFX"), spawnsBefore);
  h.RunFor(2.0);
  EXPECT_FALSE(ring->ActiveSelf()); // it hides itself again

  engine::Object* bay = nullptr;
  for (engine::Transform* c : parking->_currentLevel->GetTransform().Children())
    if (c->GetObject().CompareTag("Parking")) bay = &c->GetObject();
  ASSERT_NE(bay, nullptr);
  engine::Object& car = gc->vehicleController->GetObject();
  car.GetTransform().SetPosition(bay->GetTransform().Position());
  h.Step(3);
  EXPECT_FALSE(bay->ActiveSelf());
  EXPECT_EQ(Heard("Confetti"), 1);
  // A copy of the confetti floats above the car, and is gone after the celebration.
  engine::Object* confetti = h->Find("vfxConfetti");
  ASSERT_NE(confetti, nullptr);
  EXPECT_GT(confetti->GetTransform().Position().y, car.GetTransform().Position().y + 3.0f);
  h.RunFor(8.5);
  EXPECT_EQ(h->Find("vfxConfetti"), nullptr);
}

} // namespace
