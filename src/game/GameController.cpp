// GameController: the driving scene's controller. This file holds its field table and the
// scene itself (the car, the HUD, pause, fuel, sounds); the other parts of the class are in
// GameControllerMissions.cpp, GameControllerResults.cpp and GameControllerRewards.cpp.

#include "game/GameController.h"

#include <filesystem>

#include <cmath>
#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "game/CarController.h"
#include "game/DirectionArrow.h"
#include "game/GameControllerInternals.h"
#include "game/ModeHandler.h"
#include "game/ParkingMissionLink.h"
#include "platform/audio/ClipLoader.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSimulation.h"
#include "platform/ui/Button.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/GlobalValue.h"

using engine::Object;
using engine::Sequence;
using engine::WaitSeconds;
using namespace game_controller_internal;

namespace {

// Filled by the first controller that is created and emptied when that same controller is
// destroyed.
engine::Ref<GameController> g_ins;

} // namespace

// Null before OnCreated has run and after OnDestroyed, so callers have to test the result.
GameController* GameController::ins() { return g_ins.Get(); }

// Pairs strings with members so that the engine can set fields and call methods by name. Odd
// spellings such as "CPandDistencePanel" or "ShowDailouge" are part of those names: changing one
// breaks the match with data that uses it. Run-time state such as `interval` and `trigMission` is
// left out.
void GameController::Describe(engine::TypeBuilder<GameController>& t) {
  t.Field("Cars", &GameController::Cars)
      .Field("carSpawnPos", &GameController::carSpawnPos)
      .Field("missions", &GameController::missions)
      .Field("PauseCanvas", &GameController::PauseCanvas)
      .Field("mobileControls", &GameController::mobileControls)
      .Field("btnRestart", &GameController::btnRestart)
      .Field("btnResetCar", &GameController::btnResetCar)
      .Field("imgCtrls", &GameController::imgCtrls)
      .Field("clrNormal", &GameController::clrNormal)
      .Field("clrSelected", &GameController::clrSelected)
      .Field("sliderGlobalVol", &GameController::sliderGlobalVol)
      .Field("sliderMusicVol", &GameController::sliderMusicVol)
      .Field("sliderSoundVol", &GameController::sliderSoundVol)
      .Field("crashWoodSound", &GameController::crashWoodSound)
      .Field("canvasFuel", &GameController::canvasFuel)
      .Field("dirArrow", &GameController::dirArrow)
      .Field("trafficComponent", &GameController::trafficComponent)
      .Field("bhvrChanger", &GameController::bhvrChanger)
      .Field("grip", &GameController::grip)
      .Field("drift", &GameController::drift)
      .Field("PickScorePanel", &GameController::PickScorePanel)
      .Field("pick_txt", &GameController::pick_txt)
      .Field("vehicleCamera", &GameController::vehicleCamera)
      .Field("carResetTime", &GameController::carResetTime)
      // Career missions.
      .Field("missionPanel", &GameController::missionPanel)
      .Field("mission_txt", &GameController::mission_txt)
      .Field("Statement_timer_txt", &GameController::Statement_timer_txt)
      .Field("PlayerDialoguePanel", &GameController::PlayerDialoguePanel)
      .Field("playerDialogue_txt", &GameController::playerDialogue_txt)
      .Field("playerName_txt", &GameController::playerName_txt)
      .Field("ChallangerDialoguePanel", &GameController::ChallangerDialoguePanel)
      .Field("challengerDialogue_txt", &GameController::challengerDialogue_txt)
      .Field("challangerName_txt", &GameController::challangerName_txt)
      .Field("enterIntoMission_btn", &GameController::enterIntoMission_btn)
      .Field("skip_btn", &GameController::skip_btn)
      .Field("TimerPanel", &GameController::TimerPanel)
      .Field("timer_txt", &GameController::timer_txt)
      .Field("CPandDistencePanel", &GameController::CPandDistencePanel)
      .Field("CPandDistence_txt", &GameController::CPandDistence_txt)
      .Field("DrifftScorePanel", &GameController::DrifftScorePanel)
      .Field("drifftScore_txt", &GameController::drifftScore_txt)
      .Field("btnAbortMission", &GameController::btnAbortMission)
      // Results.
      .Field("LevelUpCanvas", &GameController::LevelUpCanvas)
      .Field("totalDistence_txt_up", &GameController::totalDistence_txt_up)
      .Field("missionDistence_txt_up", &GameController::missionDistence_txt_up)
      .Field("missionScore_txt_up", &GameController::missionScore_txt_up)
      .Field("bonusScore_txt_up", &GameController::bonusScore_txt_up)
      .Field("LevelFailCanvas", &GameController::LevelFailCanvas)
      .Field("totalDistence_txt_fail", &GameController::totalDistence_txt_fail)
      .Field("missionDistence_txt_fail", &GameController::missionDistence_txt_fail)
      .Field("missionScore_txt_fail", &GameController::missionScore_txt_fail)
      .Field("bonusScore_txt_fail", &GameController::bonusScore_txt_fail)
      .Field("minMissionScore", &GameController::minMissionScore)
      .Field("maxMissionScore", &GameController::maxMissionScore)
      .Field("showOfferAfterTimes", &GameController::showOfferAfterTimes)
      .Field("offers", &GameController::offers)
      .Field("pnlOffer", &GameController::pnlOffer)
      .Field("imgOfferObj", &GameController::imgOfferObj);
  // These methods can be reached through their strings alone, so finding no C++ caller does not
  // mean that one is unused.
  t.Method("WatchVideo", &GameController::WatchVideo)
      .Method("WatchVideoToRefill", &GameController::WatchVideoToRefill)
      .Method("WatchVideoToRepair", &GameController::WatchVideoToRepair)
      .Method("OfferCheckLater", &GameController::OfferCheckLater)
      .Method("OfferUnlockWatchAd", &GameController::OfferUnlockWatchAd)
      .Method("OpenURL", &GameController::OpenURL);
  // HUD buttons and triggers.
  t.Method("Pause_Resume", &GameController::Pause_Resume)
      .Method("Home", &GameController::Home)
      .Method("Restart", &GameController::Restart)
      .Method("ResetCar", &GameController::ResetCar)
      .Method("ChangeRoadGrip", &GameController::ChangeRoadGrip)
      .Method("SetMobileControls", &GameController::SetMobileControls)
      .Method("CenimaView", &GameController::CenimaView)
      .Method("wait", &GameController::wait)
      .Method("MissionAccept", &GameController::MissionAccept)
      .Method("EnterIntoMission", &GameController::EnterIntoMission)
      .Method("ShowDailouge", &GameController::ShowDailouge)
      .Method("SkipDialouge", &GameController::SkipDialouge)
      .Method("ContinueOnMissionComplete", &GameController::ContinueOnMissionComplete)
      .Method("MissionAbort", &GameController::MissionAbort)
      .Method("GlobalVolumeChanged", &GameController::GlobalVolumeChanged)
      .Method("GlobalMusicVolumeChanged", &GameController::GlobalMusicVolumeChanged)
      .Method("GlobalSoundVolumeChanged", &GameController::GlobalSoundVolumeChanged);
}

// ---------------------------------------------------------------------------------------------
// Scene controller
// ---------------------------------------------------------------------------------------------

void GameController::OnCreated() {
  // A second controller leaves before it touches the shared reference, spawns another car or
  // resets the drive behaviour.
  if (g_ins && g_ins.Get() != this) {
    GetEngine().Destroy(this);
    return;
  }
  g_ins = this;

  playerindex = progress::GlobalValue::SelectedVehicle();
  enterdName = progress::GlobalValue::PlayerName();

  // A stored number the list does not hold (an older garage, damaged data) falls back to the
  // first vehicle rather than leaving the scene without a car.
  if (playerindex < 0 || playerindex >= static_cast<int>(Cars.size()) || !Cars[playerindex]) {
    // With five cars, a stored 7 ends up here and becomes 0. An empty list and an empty slot take
    // the same path.
    engine::Log::Error("Vehicle is missing!");
    playerindex = 0;
  }
  // Tested again because the fallback can be absent too. With no cars, or an empty first slot,
  // `currentPlayer` stays null, and the code that uses it later checks for that.
  if (!Cars.empty() && Cars[playerindex]) {
    // Without a spawn point the car stands at the world origin, unrotated; glm's quaternion
    // constructor takes w first, so 1, 0, 0, 0 is the identity.
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    if (carSpawnPos) {
      pos = carSpawnPos->GetTransform().Position();
      rot = carSpawnPos->GetTransform().Rotation();
    }
    // The entry in `Cars` is a template and stays as it is. The copy is what gets driven, and it
    // is activated explicitly in case the template is inactive.
    Object* car = GetEngine().Copy(*Cars[playerindex], pos, rot);
    car->SetActive(true);
    car->GetTransform().SetPositionAndRotation(pos, rot);
    currentPlayer = car;
  }

  if (currentPlayer) {
    if (dirArrow) {
      dirArrow->source = currentPlayer;
      dirArrow->arrowDistFrom = currentPlayer;
    }
    // The traffic learns its player here, while its object is shown later, in OnStarted, and just
    // for Traffic mode.
    if (trafficComponent) trafficComponent->SetPlayer(currentPlayer.Get());
    // The chase camera follows the spawned car.
    if (vehicleCamera) vehicleCamera->SetTarget(currentPlayer.Get());
  }
  // Sets the flag alone, since `vehicleController` is not looked up until OnStarted, which then
  // passes the value on.
  fuelConsumption = true;
  // Marks the stored control style, or style 0 if none has been stored yet.
  SetControlGreenButton(engine::Prefs::GetInt(progress::GlobalValue::SelectedControls, 0));
  // The behaviour index lives in the static vehicle settings and not in this object, so each new
  // controller puts it back to grip; a drift choice from an earlier drive would otherwise carry
  // over.
  ChangeDriveBehavior(kGripBehavior);
}

// Looks up the car's components first, because the fuel setting and the mode start below depend on
// them. All of it relies on OnCreated having spawned the car.
void GameController::OnStarted() {
  if (currentPlayer) {
    currentPlayer->SetActive(true);
    vehicleController = currentPlayer->GetComponent<vehicle::VehicleController>();
    _carController = currentPlayer->GetComponent<CarController>();
  }
  if (vehicleController) vehicleController->SetFuelConsumption(fuelConsumption);
  Show(btnRestart, true);
  InitValues();

  switch (CurrentMode()) {
  case Mode::Parking:
    // False means no refill, no fuel use and hidden career zones; the parking level itself is set
    // up by ParkingMissionLink.
    StartSequence(InActiveMissionZone(false, 0));
    if (ParkingMissionLink::ins) ParkingMissionLink::ins->InitLevel();
    break;
  case Mode::Traffic:
    if (trafficComponent) trafficComponent->GetObject().SetActive(true);
    break;
  // Keeps what is already set: fuel consumption stays on from OnCreated and the mission zones stay
  // as the scene has them.
  case Mode::Free:
    break;
  }
}

void GameController::OnFrame() {
  const float dt = static_cast<float>(engine::Time::DeltaTime());

  // Expiry is noticed one frame after the countdown crosses zero: 0.010 left minus a 0.016 frame
  // gives -0.006, and the next frame enters here. Setting 0 first makes the failure fire once, as
  // 0 satisfies neither this test nor the one below.
  if (interval < 0) {
    interval = 0;
    StartSequence(InActiveMissionZone(true, 0));
    LevelFail(true);
  }
  // The text is written before the subtraction, so the display never gets a negative time.
  // Clearing `startTimer` holds the remaining time without losing it, which is how a pause works.
  if (startTimer && interval > 0 && !levelFail) {
    SetText(timer_txt, convertToHHMMSS(interval));
    interval -= dt;
  }
  if (vehicleController) {
    // Counts the time since the last reset, or since the start of the scene, so the button is also
    // locked for the first `carResetTime` seconds.
    resetTimer += dt;
    if (btnResetCar) btnResetCar->interactable = carResetTime < resetTimer;
    // `isRefilling` acts as a latch: the tank stays empty for many frames, and without it the
    // panel would be opened and the engine stopped again in each of them.
    if (vehicleController->FuelLevel() <= 0 && !isRefilling) {
      RefillFuel();
      isRefilling = true;
    }
  }
}

void GameController::OnDestroyed() {
  // A duplicate that removed itself in OnCreated also passes through here and must not clear the
  // reference to the real controller.
  if (g_ins.Get() == this) g_ins.Reset();
}

Mode GameController::CurrentMode() const { return ModeHandler::mode; }

// Shows the stored volumes on the sliders, then connects them. Call it once per controller,
// because another call would add a second listener to each slider.
void GameController::InitValues() {
  struct Binding {
    engine::Ref<ui::Slider>& slider;
    float value;
    void (GameController::*handler)(float);
  };
  // Each entry refers to the slider member itself and lives just for this call, so nothing may
  // keep a pointer into the table.
  Binding bindings[] = {
      {sliderGlobalVol, progress::GlobalValue::GlobalVolume(), &GameController::GlobalVolumeChanged},
      {sliderMusicVol, progress::GlobalValue::GlobalMusicVolume(), &GameController::GlobalMusicVolumeChanged},
      {sliderSoundVol, progress::GlobalValue::GlobalSoundVolume(), &GameController::GlobalSoundVolumeChanged},
  };
  // Values go in silently and before any listener exists, so restoring them neither calls the
  // volume handlers nor writes the settings back.
  for (Binding& b : bindings)
    if (b.slider) b.slider->SetValueWithoutNotify(b.value);
  // The listener holds a reference it can test instead of a bare `this`, so a slider event after
  // the controller is gone does nothing. The handler is copied because the table ends with this
  // function.
  engine::Ref<GameController> self = this;
  for (Binding& b : bindings)
    if (b.slider)
      b.slider->onValueChanged.AddListener([self, h = b.handler](float v) {
        if (GameController* g = self.Get()) (g->*h)(v);
      });
}

// Applies the volume to the running sound first, then stores it for InitValues to read the next
// time the scene starts. The two handlers below work the same way for music and effects.
void GameController::GlobalVolumeChanged(float val) {
  SoundManager::Ins()->GlobalVolumeChanged(val);
  progress::GlobalValue::SetGlobalVolume(val);
}

void GameController::GlobalMusicVolumeChanged(float val) {
  SoundManager::Ins()->GlobalMusicVolumeChanged(val);
  progress::GlobalValue::SetGlobalMusicVolume(val);
}

void GameController::GlobalSoundVolumeChanged(float val) {
  SoundManager::Ins()->GlobalSoundVolumeChanged(val);
  progress::GlobalValue::SetGlobalSoundVolume(val);
}

// Sets every image back to normal before marking one, so at most one style is highlighted.
void GameController::SetControlGreenButton(int t) {
  for (auto& img : imgCtrls)
    if (img) img->color = clrNormal;
  // A style without an image (a stored value from a newer build) highlights none.
  if (t >= 0 && t < static_cast<int>(imgCtrls.size()) && imgCtrls[t]) imgCtrls[t]->color = clrSelected;
}

void GameController::SetMobileControls(int i) {
  using vehicle::MobileInputStyle;
  if (i == 2) vehicle::VehicleSettings::SetMobileInputStyle(MobileInputStyle::Tilt);
  else if (i == 1) vehicle::VehicleSettings::SetMobileInputStyle(MobileInputStyle::SteeringWheel);
  else if (i == 0) vehicle::VehicleSettings::SetMobileInputStyle(MobileInputStyle::Buttons);
  selectedControls = i;
  // Stored under the key that OnCreated reads, which brings the highlight back in the next scene.
  engine::Prefs::SetInt(progress::GlobalValue::SelectedControls, i);
  SetControlGreenButton(i);
}

// The one place that changes the behaviour: index, drift flag, the two HUD objects and the vehicle
// setting have to change together, since ChangeRoadGrip decides by the flag.
void GameController::ChangeDriveBehavior(int bhvrIndex) {
  currentBhvr = bhvrIndex;
  isDriftBhvr = bhvrIndex == kDriftBehavior;
  Show(grip, !isDriftBhvr);
  Show(drift, isDriftBhvr);
  vehicle::VehicleSettings::SetBehaviorIndex(bhvrIndex);
}

void GameController::ChangeRoadGrip() { ChangeDriveBehavior(isDriftBhvr ? kGripBehavior : kDriftBehavior); }

void GameController::Controlls(bool status) {
  Show(mobileControls, status);
  // The on-screen controls follow the status even when no car was spawned; just the body needs
  // one.
  if (!currentPlayer) return;
  if (auto* body = currentPlayer->GetComponent<physics::RigidBody>()) {
    if (status) body->ReleaseAll();
    else body->FreezeAll();
  }
}

void GameController::Pause_Resume(bool IsPaused) {
  // Resuming sets the flag even if no mission is timed. That starts nothing, because OnFrame also
  // requires `interval` above 0.
  startTimer = !IsPaused;
  Controlls(!IsPaused);
  Show(PauseCanvas, IsPaused);
  // A paused game may be left for good (a phone closes background games): keep what was driven.
  if (IsPaused) SaveProgress();
}

void GameController::SaveProgress() {
  // The distance has to be written before the save, or the commit would miss the latest stretch.
  // Without a car, the other stored values are still committed.
  if (CarController* car = _carController.Get()) car->CalculateTotalDistance();
  engine::Prefs::Save();
}

void GameController::Home() {
  // The time scale is engine-wide and RefillFuel may have set it to 0; left that way, the next
  // scene would start with its time stopped. Restart does the same.
  engine::Time::SetTimeScale(1);
  GetEngine().Scenes().Load("MainMenu");
}

void GameController::Restart() {
  engine::Time::SetTimeScale(1);
  if (engine::Scene* scene = GetEngine().ActiveScene()) GetEngine().Scenes().Load(scene->Name());
}

void GameController::ResetCar() {
  // Repeats the button's condition, because the method can also be called by name. With the
  // default of 5 seconds, a call at 4.9 is ignored and one at 5.1 resets the car and restarts the
  // wait.
  if (!vehicleController || !(carResetTime < resetTimer)) return;
  resetTimer = 0;
  vehicleController->ManualReset();
}

void GameController::RefillFuel() {
  if (vehicleController) vehicleController->StopEngine();
  // Stops scaled time for the whole scene, unlike Pause_Resume, which just freezes the car.
  // Whatever closes the panel has to restore the scale.
  engine::Time::SetTimeScale(0);
  Show(mobileControls, false);
  Show(canvasFuel, true);
}

void GameController::FillTank() {
  if (vehicleController) vehicleController->SetFuelLevel(vehicleController->TankCapacity());
}

void GameController::SetFuelConsumption(bool on) {
  // Remembered even without a vehicle, so that a controller looked up later can be given the same
  // setting.
  fuelConsumption = on;
  if (vehicleController) vehicleController->SetFuelConsumption(on);
}

void GameController::ShowMissionZones(bool shown) {
  for (Missions& m : missions) Show(m.missionZone, shown);
}

// Does at once what InActiveMissionZone spreads over a delay.
void GameController::MissionZoneState(bool state) {
  if (state) FillTank();
  SetFuelConsumption(state);
  ShowMissionZones(state);
}

Sequence GameController::InActiveMissionZone(bool status, float _time) {
  // The fuel part comes before the wait and the zones after it, so with a delay of 2 seconds the
  // tank is full at once while the zones appear 2 seconds later.
  if (status) FillTank();
  SetFuelConsumption(status);
  co_await WaitSeconds{_time};
  ShowMissionZones(status);
}

// Returns at once; a sequence hides the panel 1.5 seconds later.
void GameController::showPickScore(int score) {
  ShowWidget(PickScorePanel, true);
  ShowWidget(pick_txt, true);
  engine::Log::Debug("score show");
  SetText(pick_txt, std::to_string(score));
  StartSequence(PickScoreInctive_cor(1.5f));
}

Sequence GameController::PickScoreInctive_cor(float waitTime) {
  co_await WaitSeconds{waitTime};
  ShowWidget(PickScorePanel, false);
}

void GameController::CrashWoodSfx() {
  // An empty list has no index to draw, so it has to be ruled out before the random pick.
  if (crashWoodSound.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(crashWoodSound.size()));
  // The clips are sound files of the assets, not names of the sound table; one the assets
  // lack is synthesised after its file name ("audio/CrashWood2.wav" is "CrashWood2").
  const std::string& path = crashWoodSound[static_cast<std::size_t>(i)];
  const std::string name = std::filesystem::path(path).stem().string();
  SoundManager::Ins()->PlaySoundFX(audio::ClipLoader::Load(name, path, 0.0));
}

// Played by its name in the sound table, as is the pick-up sound below, whereas the wood crash
// loads a clip from a path.
void GameController::CheckpointSfx() { SoundManager::Ins()->PlaySoundFX("Checkpoint"); }

void GameController::PickUpCarSfx() { SoundManager::Ins()->PlaySoundFX("Collect"); }

namespace {
// The camera of the cinematic view, on the object named "Animation".
render::Camera* AnimationCamera(engine::Engine& engine) {
  // Searched by name on each call, so renaming the scene object disables the cinematic view
  // without an error. Callers have to accept null.
  Object* o = engine.Find("Animation");
  return o ? o->GetComponent<render::Camera>() : nullptr;
}
} // namespace

void GameController::CenimaView() {
  if (render::Camera* cam = AnimationCamera(GetEngine())) cam->SetEnabled(true);
}

// Does not block: it starts a sequence and returns, and the camera enabled by CenimaView goes off
// when the time is up.
void GameController::wait(float _time) { StartSequence(CameraOffAfter(_time)); }

Sequence GameController::CameraOffAfter(float _time) {
  co_await WaitSeconds{_time};
  // Looked up after the wait and not before it, since the object may be gone by then.
  if (render::Camera* cam = AnimationCamera(GetEngine())) cam->SetEnabled(false);
}

// Pads to two digits and never cuts: 7 gives "07", 12 gives "12" and 123 gives "123".
std::string GameController::doubleDigitFormat(unsigned int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Leaves out the hours when they are 0: 3725 gives "01:02:05" and 75.9 gives "01:15", as the cast
// drops the fraction. Expects zero or more, because a negative value does not fit the unsigned
// casts; OnFrame calls it just for times above 0.
std::string GameController::convertToHHMMSS(float seconds) {
  const float h = std::floor(seconds / 3600.0f);
  const float m = std::floor(std::fmod(seconds, 3600.0f) / 60.0f);
  const float s = std::fmod(seconds, 60.0f);
  std::string out;
  if (h != 0) out += doubleDigitFormat(static_cast<unsigned int>(h)) + ":";
  out += m <= 0 ? std::string("00") : doubleDigitFormat(static_cast<unsigned int>(m));
  out += s <= 0 ? std::string(":00") : ":" + doubleDigitFormat(static_cast<unsigned int>(s));
  return out;
}
