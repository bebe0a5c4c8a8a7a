// The shipped driving scene ("Game" from assets/scenes), played in process on the headless
// engine as a player would: taps through the pointer, the car spawned from the garage's choice.
// What a player hears (the sound manager's history), what a throwing click handler costs, and
// the HUD's layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/GameController.h"
#include "game/ModeHandler.h"
#include "garage/Modification.h"
#include "modes/ParkingMissionController.h"
#include "platform/audio/AudioManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/render/CarShape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/Widget.h"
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

// The timed hints: the one about mission zones shows where zones are (free roam, here) and
// never in Parking mode, where the next hint takes its turn straight away.
TEST_F(GameSceneTest, TheZoneHintShowsOnlyWhereThereAreZones) {
  auto shown = [&](const char* name) {
    engine::Object* o = h->Find(name); // only shown objects are found
    return o && o->ActiveInHierarchy();
  };
  h.RunFor(2.0);
  EXPECT_TRUE(shown("hintMissions"));
  EXPECT_FALSE(shown("hintSettings"));

  progress::GlobalValue::SetModeSelected(static_cast<int>(Mode::Parking));
  ASSERT_TRUE(h->Scenes().Load("Game"));
  bool zoneHint = false;
  for (int frame = 0; frame < 150; ++frame) { // 2.5 s at 60 frames a second
    h.Step();
    zoneHint = zoneHint || shown("hintMissions");
  }
  EXPECT_EQ(ModeHandler::mode, Mode::Parking);
  EXPECT_FALSE(zoneHint);
  EXPECT_TRUE(shown("hintSettings"));
}

// Every car's spoiler mount sits on its body (the boot lid, or the roof's rear edge on the
// cars whose roof runs to the tail), not sunk into it or floating above.
TEST_F(GameSceneTest, EachCarsSpoilerMountSitsOnItsBody) {
  for (int vehicle = 0; vehicle < 5; ++vehicle) {
    progress::GlobalValue::SetSelectedVehicle(vehicle);
    ASSERT_TRUE(h->Scenes().Load("Game"));
    h.Step();
    const Modification* m = h->FindComponent<Modification>();
    ASSERT_TRUE(m && m->customization.spoilerContainer) << "vehicle " << vehicle;
    const std::string& material = m->customization.bodyMat;
    const render::CarShape shape = render::CarShape::Load(material.substr(material.find('_') + 1));
    const glm::vec3 at = m->customization.spoilerContainer->GetTransform().LocalPosition();
    const float surface = at.z >= shape.deckZ && at.z <= shape.cowlZ ? shape.Roof(at.z) : shape.Top(at.z);
    EXPECT_NEAR(at.y, surface, 0.06f) << shape.name << " at z " << at.z;
    EXPECT_LT(at.z, shape.axleRear) << shape.name;
  }
}

} // namespace

// The driving screen's pieces keep apart on every common screen shape, so nothing the player
// reads sits under something else: the timed hints under no panel, the minimap over no
// counter, the pedals over no speedometer. Pieces that never show together may share a place.
TEST_F(GameSceneTest, TheHudPiecesKeepApartOnEveryScreenShape) {
  const std::vector<std::string> pieces = {
      "btnPause", "btnResetCar", "bhvrChanger", "btnRepairVideo", "PickScorePanel", "minimap", "TimerPanel",
      "CPandDistencePanel", "DrifftScorePanel", "parkingCollide", "dirArrow", "missionPanel", "txtFps",
      "imgParking", "multiParkPopup", "dashboard", "hintMissions", "hintSettings", "steerLeft", "steerRight",
      "steeringWheelPlate", "brakePedal", "gasPedal", "ChallangerDialoguePanel", "PlayerDialoguePanel",
      "enterIntoMission_btn", "skip_btn"};
  // Never shown together: one control style at a time, one hint after the other, the parking
  // hits in the checkpoint counter's place, and what a zone offers before a mission (the
  // statement, the dialogue) against what shows while one runs.
  const std::vector<std::pair<std::string, std::string>> apart = {
      {"steerLeft", "steeringWheelPlate"}, {"steerRight", "steeringWheelPlate"}, {"hintMissions", "hintSettings"},
      {"CPandDistencePanel", "parkingCollide"}};
  const std::vector<std::string> offered = {"missionPanel", "ChallangerDialoguePanel", "PlayerDialoguePanel",
                                            "enterIntoMission_btn", "skip_btn"};
  const std::vector<std::string> running = {"TimerPanel", "CPandDistencePanel", "DrifftScorePanel", "parkingCollide",
                                            "dirArrow", "imgParking", "multiParkPopup"};
  auto in = [](const std::vector<std::string>& group, const std::string& name) {
    return std::find(group.begin(), group.end(), name) != group.end();
  };
  auto together = [&](const std::string& a, const std::string& b) {
    if ((in(offered, a) && in(running, b)) || (in(running, a) && in(offered, b))) return false;
    return std::none_of(apart.begin(), apart.end(), [&](const auto& p) {
      return (p.first == a && p.second == b) || (p.first == b && p.second == a);
    });
  };
  std::map<std::string, const ui::Widget*> widgets;
  for (engine::Object* o : h->AllObjects(true))
    if (std::find(pieces.begin(), pieces.end(), o->Name()) != pieces.end()) widgets[o->Name()] = o->GetComponent<ui::Widget>();
  ASSERT_EQ(widgets.size(), pieces.size());
  // The last two: a 1280x720 window on a high-DPI screen (two pixels a point), a phone.
  for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1600, 720), glm::vec2(1024, 768), glm::vec2(1920, 1080),
                                 glm::vec2(2560, 1440), glm::vec2(2400, 1080)}) {
    ui::UiScreen::Of(h.engine()).SetSize(screen);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const ui::Rect a = widgets[pieces[i]]->ScreenRect();
      EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.max.x <= screen.x && a.max.y <= screen.y)
          << pieces[i] << " leaves the " << screen.x << "x" << screen.y << " screen";
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        const ui::Rect b = widgets[pieces[j]]->ScreenRect();
        const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
        EXPECT_FALSE(overlap && together(pieces[i], pieces[j]))
            << pieces[i] << " and " << pieces[j] << " overlap on " << screen.x << "x" << screen.y;
      }
    }
  }
  // The game lays its interface out for 1280x720: on the dense screen every piece is twice as big.
  ui::UiScreen::Of(h.engine()).SetSize({1280, 720});
  const glm::vec2 small = widgets["minimap"]->Size(), pedal = widgets["gasPedal"]->Size();
  ui::UiScreen::Of(h.engine()).SetSize({2560, 1440});
  EXPECT_EQ(widgets["minimap"]->Size(), small * 2.0f);
  EXPECT_EQ(widgets["gasPedal"]->Size(), pedal * 2.0f);
  ui::UiScreen::Of(h.engine()).SetSize({1280, 720});
}
