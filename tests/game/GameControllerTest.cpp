// The scene controller: spawning, restored settings, countdown text, reset cool-down, fuel,
// pause, the grip/drift switch, the control-style highlight and the wood-crash sound.

#include <gtest/gtest.h>

#include "GameControllerTestScene.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Prefs.h"
#include "platform/physics/RigidBody.h"

using game_test::GameScene;

// Builds a small driving scene for each test, calls the scene controller's methods directly, steps
// frames and reads back the panels, timers, shared settings and stored values. Only the countdown
// text test needs no scene, as it uses static functions. In the others the order matters: stored
// choices have to be in place before Build, because the controller reads them when it starts up,
// and effects that belong to its frame update are visible only after a step.
TEST(GameController, CountdownTextTable) {
  const struct {
    float seconds;
    const char* text;
  } cases[] = {
      {75, "01:15"},   {59.5f, "00:59"}, {0.4f, "00:00"},  {0, "00:00"},       {3600, "01:00:00"},
      {60, "01:00"},   {9.99f, "00:09"}, {605, "10:05"},   {3725.5f, "01:02:05"}, {36000, "10:00:00"},
  };
  // Fractions are dropped, so 59.5 gives "00:59". Hours appear from 3600 seconds on: 3725.5 is 1
  // hour, 2 minutes and 5 seconds, "01:02:05".
  for (const auto& c : cases) EXPECT_EQ(GameController::convertToHHMMSS(c.seconds), c.text) << c.seconds;
  EXPECT_EQ(GameController::doubleDigitFormat(0), "00");
  EXPECT_EQ(GameController::doubleDigitFormat(9), "09");
  EXPECT_EQ(GameController::doubleDigitFormat(10), "10");
  // Padding sets a minimum width only; longer numbers are not cut.
  EXPECT_EQ(GameController::doubleDigitFormat(123), "123");
}

TEST(GameController, SpawnsTheStoredVehicleWithStoredSettings) {
  struct Case {
    int storedCar; // -1: none stored
    int storedControls;
    bool missingLogged;
  };
  // The scene offers two vehicles, so a stored index of 7 matches none: the controller logs an
  // error and falls back to vehicle 0. With nothing stored it also takes vehicle 0, but without
  // the error.
  for (const Case c : {Case{-1, -1, false}, Case{0, 2, false}, Case{7, 1, true}}) {
    GameScene s;
    if (c.storedCar >= 0) progress::GlobalValue::SetSelectedVehicle(c.storedCar);
    if (c.storedControls >= 0) engine::Prefs::SetInt("SelectedControls", c.storedControls);
    progress::GlobalValue::SetGlobalMusicVolume(0.25f);
    s.Build();
    GameController& g = *s.gc;
    EXPECT_EQ(GameController::ins(), &g);
    ASSERT_TRUE(g.currentPlayer);
    // The player drives a copy, and the template stays as it was.
    EXPECT_NE(g.currentPlayer.Get(), s.carTemplate);
    EXPECT_EQ(g.playerindex, 0);
    EXPECT_EQ(engine::Log::Has(engine::LogLevel::Error, "Vehicle is missing!"), c.missingLogged);
    EXPECT_NEAR(glm::distance(s.Car().GetTransform().Position(), glm::vec3(0, 0.1f, 0)), 0.0f, 0.3f);
    EXPECT_TRUE(g.vehicleController);
    EXPECT_TRUE(g._carController);
    EXPECT_EQ(g.dirArrow->source.Get(), g.currentPlayer.Get());
    EXPECT_EQ(g.vehicleCamera->Target(), g.currentPlayer.Get());
    EXPECT_EQ(g.enterdName, "Driver");
    EXPECT_TRUE(g.fuelConsumption);
    EXPECT_TRUE(g.vehicleController->FuelConsumption());
    EXPECT_EQ(g.currentBhvr, 4);
    EXPECT_EQ(vehicle::VehicleSettings::Behavior(), vehicle::DriveBehavior::Fun);
    // With no stored control style, style 0 is lit.
    const int lit = c.storedControls < 0 ? 0 : c.storedControls;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(g.imgCtrls[i]->color, i == lit ? g.clrSelected : g.clrNormal);
    // Sliders restored without firing their handlers; moving one stores the new volume.
    EXPECT_FLOAT_EQ(g.sliderMusicVol->Value(), 0.25f);
    EXPECT_FLOAT_EQ(g.sliderGlobalVol->Value(), 1.0f);
    g.sliderSoundVol->SetValue(0.5f);
    EXPECT_FLOAT_EQ(progress::GlobalValue::GlobalSoundVolume(), 0.5f);
  }
}

TEST(GameController, SecondControllerRemovesItself) {
  GameScene s;
  s.Build();
  // Created inactive, so the second controller starts up only when the object is activated below,
  // after the first has registered.
  engine::Object* other = s.Make("Other", false);
  auto* second = other->AddComponent<GameController>();
  other->SetActive(true);
  s.Step();
  EXPECT_EQ(GameController::ins(), s.gc);
  // Only the component goes; the object that carried it is still there to be queried.
  EXPECT_EQ(other->GetComponent<GameController>(), nullptr);
  (void)second;
}

TEST(GameController, ResetCoolDownCountsGameTime) {
  GameScene s;
  s.Build();
  GameController& g = *s.gc;
  EXPECT_FALSE(g.btnResetCar->interactable);
  // The button comes back once the timer reaches about 5 seconds. The limit of 10 only keeps a
  // broken cool-down from looping on.
  s.Until([&] { return g.btnResetCar->interactable; }, 10);
  EXPECT_NEAR(g.resetTimer, 5.0f, 0.05f);
  const glm::vec3 before = s.Car().GetTransform().Position();
  g.ResetCar();
  // The timer drops to zero at once, while the button is disabled by the next frame's update.
  EXPECT_FLOAT_EQ(g.resetTimer, 0.0f);
  s.Step();
  EXPECT_FALSE(g.btnResetCar->interactable);
  EXPECT_NEAR(s.Car().GetTransform().Position().x, before.x, 0.1f);
  // Pressed during the cool-down: nothing.
  s.Seconds(1.0);
  const float t = g.resetTimer;
  g.ResetCar();
  EXPECT_FLOAT_EQ(g.resetTimer, t);
}

TEST(GameController, RunningOutOfFuelFreezesTimeOnce) {
  GameScene s;
  s.Build();
  GameController& g = *s.gc;
  g.vehicleController->SetFuelLevel(0);
  s.Step();
  EXPECT_TRUE(g.isRefilling);
  EXPECT_EQ(engine::Time::TimeScale(), 0.0);
  EXPECT_TRUE(s.Shown(g.canvasFuel));
  EXPECT_FALSE(s.Shown(g.mobileControls));
  EXPECT_FALSE(g.vehicleController->EngineRunning());
  // The panel stays; the out-of-fuel step does not run again (the panel is closed and
  // stays closed) until the refill clears the flag.
  g.canvasFuel->SetActive(false);
  s.Seconds(1.0);
  EXPECT_FALSE(s.Shown(g.canvasFuel));
  const float reset = g.resetTimer;
  s.Seconds(1.0);
  EXPECT_FLOAT_EQ(g.resetTimer, reset); // game time frozen
  // The tank is still empty, so clearing the flag lets the step run once more and the panel
  // returns.
  g.isRefilling = false;
  s.Step();
  EXPECT_TRUE(s.Shown(g.canvasFuel));
}

TEST(GameController, PauseFreezesTheCarAndTheCountdown) {
  GameScene s;
  s.Build();
  GameController& g = *s.gc;
  auto* body = s.Car().GetComponent<physics::RigidBody>();
  g.Pause_Resume(true);
  EXPECT_TRUE(s.Shown(g.PauseCanvas));
  EXPECT_FALSE(s.Shown(g.mobileControls));
  EXPECT_EQ(body->Locks(), physics::kLockAll);
  // The pause locks the car's body and leaves the time scale at 1, unlike running out of fuel,
  // which sets it to 0.
  EXPECT_EQ(engine::Time::TimeScale(), 1.0);
  g.Pause_Resume(false);
  EXPECT_FALSE(s.Shown(g.PauseCanvas));
  EXPECT_EQ(body->Locks(), physics::kLockNone);
  // No mission: resuming starts no countdown and no failure.
  EXPECT_TRUE(g.startTimer);
  s.Seconds(2.0);
  EXPECT_FALSE(g.levelFail);
  EXPECT_FALSE(s.Shown(g.LevelFailCanvas));
}

TEST(GameController, GripDriftSwitchAndControlStyles) {
  GameScene s;
  s.Build();
  GameController& g = *s.gc;
  // The switch toggles between two behaviours: it starts at 4, Fun, goes to 2, Drift, and the
  // second call brings back 4.
  g.ChangeRoadGrip();
  EXPECT_EQ(g.currentBhvr, 2);
  EXPECT_TRUE(g.isDriftBhvr);
  EXPECT_TRUE(s.Shown(g.drift));
  EXPECT_FALSE(s.Shown(g.grip));
  EXPECT_EQ(vehicle::VehicleSettings::Behavior(), vehicle::DriveBehavior::Drift);
  g.ChangeRoadGrip();
  EXPECT_EQ(g.currentBhvr, 4);
  EXPECT_TRUE(s.Shown(g.grip));

  g.SetMobileControls(1);
  EXPECT_EQ(vehicle::VehicleSettings::GetMobileInputStyle(), vehicle::MobileInputStyle::SteeringWheel);
  EXPECT_EQ(engine::Prefs::GetInt("SelectedControls", -1), 1);
  EXPECT_EQ(g.imgCtrls[1]->color, g.clrSelected);
  g.SetMobileControls(7); // no such style: stored, nothing lit, style kept
  EXPECT_EQ(vehicle::VehicleSettings::GetMobileInputStyle(), vehicle::MobileInputStyle::SteeringWheel);
  EXPECT_EQ(g.selectedControls, 7);
  for (auto& img : g.imgCtrls) EXPECT_EQ(img->color, g.clrNormal);
}

TEST(GameController, PickScorePopUpHidesAfterOneAndAHalfSeconds) {
  GameScene s;
  s.Build();
  GameController& g = *s.gc;
  g.showPickScore(12);
  EXPECT_TRUE(s.Shown(g.PickScorePanel));
  EXPECT_EQ(GameScene::Txt(g.pick_txt), "12");
  EXPECT_TRUE(engine::Log::Has("score show"));
  // 1.4 and then 1.6 seconds lie on either side of the 1.5 second limit.
  s.Seconds(1.4);
  EXPECT_TRUE(s.Shown(g.PickScorePanel));
  s.Seconds(0.2);
  EXPECT_FALSE(s.Shown(g.PickScorePanel));
}

TEST(GameController, BreakingWoodPlaysOneOfItsClips) {
  GameScene s;
  s.Build();
  GameController& g = *s.gc;
  auto& am = audio::AudioManager::Current();
  g.CrashWoodSfx(); // no clips listed: nothing
  s.Step();
  EXPECT_TRUE(am.History().empty());
  g.crashWoodSound = {"audio/CrashWood1.wav", "audio/CrashWood2.wav"};
  // All six calls fall within one frame and each must start its own sound. The choice between
  // clips may vary, so only membership in the list is checked.
  for (int i = 0; i < 6; ++i) g.CrashWoodSfx();
  s.Step();
  ASSERT_EQ(am.History().size(), 6u);
  // History holds the clip name without folder and extension.
  for (const auto& played : am.History()) EXPECT_TRUE(played.clipName == "CrashWood1" || played.clipName == "CrashWood2") << played.clipName;
}
