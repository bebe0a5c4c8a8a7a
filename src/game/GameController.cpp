#include "game/GameController.h"

#include <filesystem>

#include <cmath>
#include <string>
#include <utility>

#include "audio/SoundManager.h"
#include "garage/Modification.h"
#include "game/CarController.h"
#include "game/DirectionArrow.h"
#include "game/ModeHandler.h"
#include "game/ParkingMissionLink.h"
#include "game/TaxiMissionLink.h"
#include "platform/audio/ClipLoader.h"
#include "platform/device/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/physics/RigidBody.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/ui/Button.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"
#include "services/AdsManager.h"

using engine::Object;
using engine::Sequence;
using engine::WaitSeconds;

namespace {

// The two behaviours the grip/drift switch moves between (Fun is shown as grip).
constexpr int kGripBehavior = static_cast<int>(vehicle::DriveBehavior::Fun);
constexpr int kDriftBehavior = static_cast<int>(vehicle::DriveBehavior::Drift);

engine::Ref<GameController> g_ins;

void Show(const engine::Ref<Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}
template <class W>
void ShowWidget(const engine::Ref<W>& w, bool shown) {
  if (w) w->GetObject().SetActive(shown);
}
void SetText(const engine::Ref<ui::Text>& t, std::string value) {
  if (t) t->text = std::move(value);
}

// Shortest text of a float ("60", "59.5").
std::string Shortest(float v) {
  std::string s = std::to_string(v);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

} // namespace

GameController* GameController::ins() { return g_ins.Get(); }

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
    engine::Log::Error("Vehicle is missing!");
    playerindex = 0;
  }
  if (!Cars.empty() && Cars[playerindex]) {
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    if (carSpawnPos) {
      pos = carSpawnPos->GetTransform().Position();
      rot = carSpawnPos->GetTransform().Rotation();
    }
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
    if (trafficComponent) trafficComponent->SetPlayer(currentPlayer.Get());
    // The chase camera follows the spawned car.
    if (vehicleCamera) vehicleCamera->SetTarget(currentPlayer.Get());
  }
  fuelConsumption = true;
  SetControlGreenButton(engine::Prefs::GetInt(progress::GlobalValue::SelectedControls, 0));
  ChangeDriveBehavior(kGripBehavior);
}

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
    StartSequence(InActiveMissionZone(false, 0));
    if (ParkingMissionLink::ins) ParkingMissionLink::ins->InitLevel();
    break;
  case Mode::Traffic:
    if (trafficComponent) trafficComponent->GetObject().SetActive(true);
    break;
  case Mode::Free:
    break;
  }
}

void GameController::OnFrame() {
  const float dt = static_cast<float>(engine::Time::DeltaTime());

  if (interval < 0) {
    interval = 0;
    StartSequence(InActiveMissionZone(true, 0));
    LevelFail(true);
  }
  if (startTimer && interval > 0 && !levelFail) {
    SetText(timer_txt, convertToHHMMSS(interval));
    interval -= dt;
  }
  if (vehicleController) {
    resetTimer += dt;
    if (btnResetCar) btnResetCar->interactable = carResetTime < resetTimer;
    if (vehicleController->FuelLevel() <= 0 && !isRefilling) {
      RefillFuel();
      isRefilling = true;
    }
  }
}

void GameController::OnDestroyed() {
  if (g_ins.Get() == this) g_ins.Reset();
}

Mode GameController::CurrentMode() const { return ModeHandler::mode; }

void GameController::InitValues() {
  struct Binding {
    engine::Ref<ui::Slider>& slider;
    float value;
    void (GameController::*handler)(float);
  };
  Binding bindings[] = {
      {sliderGlobalVol, progress::GlobalValue::GlobalVolume(), &GameController::GlobalVolumeChanged},
      {sliderMusicVol, progress::GlobalValue::GlobalMusicVolume(), &GameController::GlobalMusicVolumeChanged},
      {sliderSoundVol, progress::GlobalValue::GlobalSoundVolume(), &GameController::GlobalSoundVolumeChanged},
  };
  for (Binding& b : bindings)
    if (b.slider) b.slider->SetValueWithoutNotify(b.value);
  engine::Ref<GameController> self = this;
  for (Binding& b : bindings)
    if (b.slider)
      b.slider->onValueChanged.AddListener([self, h = b.handler](float v) {
        if (GameController* g = self.Get()) (g->*h)(v);
      });
}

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
  engine::Prefs::SetInt(progress::GlobalValue::SelectedControls, i);
  SetControlGreenButton(i);
}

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
  if (!currentPlayer) return;
  if (auto* body = currentPlayer->GetComponent<physics::RigidBody>()) {
    if (status) body->ReleaseAll();
    else body->FreezeAll();
  }
}

void GameController::Pause_Resume(bool IsPaused) {
  startTimer = !IsPaused;
  Controlls(!IsPaused);
  Show(PauseCanvas, IsPaused);
  // A paused game may be left for good (a phone closes background games): keep what was driven.
  if (IsPaused) SaveProgress();
}

void GameController::SaveProgress() {
  if (CarController* car = _carController.Get()) car->CalculateTotalDistance();
  engine::Prefs::Save();
}

void GameController::Home() {
  engine::Time::SetTimeScale(1);
  GetEngine().Scenes().Load("MainMenu");
}

void GameController::Restart() {
  engine::Time::SetTimeScale(1);
  if (engine::Scene* scene = GetEngine().ActiveScene()) GetEngine().Scenes().Load(scene->Name());
}

void GameController::ResetCar() {
  if (!vehicleController || !(carResetTime < resetTimer)) return;
  resetTimer = 0;
  vehicleController->ManualReset();
}

void GameController::RefillFuel() {
  if (vehicleController) vehicleController->StopEngine();
  engine::Time::SetTimeScale(0);
  Show(mobileControls, false);
  Show(canvasFuel, true);
}

void GameController::FillTank() {
  if (vehicleController) vehicleController->SetFuelLevel(vehicleController->TankCapacity());
}

void GameController::SetFuelConsumption(bool on) {
  fuelConsumption = on;
  if (vehicleController) vehicleController->SetFuelConsumption(on);
}

void GameController::ShowMissionZones(bool shown) {
  for (Missions& m : missions) Show(m.missionZone, shown);
}

void GameController::MissionZoneState(bool state) {
  if (state) FillTank();
  SetFuelConsumption(state);
  ShowMissionZones(state);
}

Sequence GameController::InActiveMissionZone(bool status, float _time) {
  if (status) FillTank();
  SetFuelConsumption(status);
  co_await WaitSeconds{_time};
  ShowMissionZones(status);
}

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
  if (crashWoodSound.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(crashWoodSound.size()));
  // The clips are sound files of the assets, not names of the sound table; one the assets
  // lack is synthesised after its file name ("audio/CrashWood2.wav" is "CrashWood2").
  const std::string& path = crashWoodSound[static_cast<std::size_t>(i)];
  const std::string name = std::filesystem::path(path).stem().string();
  SoundManager::Ins()->PlaySoundFX(audio::ClipLoader::Load(name, path, 0.0));
}

void GameController::CheckpointSfx() { SoundManager::Ins()->PlaySoundFX("Checkpoint"); }

void GameController::PickUpCarSfx() { SoundManager::Ins()->PlaySoundFX("Collect"); }

namespace {
// The camera of the cinematic view, on the object named "Animation".
render::Camera* AnimationCamera(engine::Engine& engine) {
  Object* o = engine.Find("Animation");
  return o ? o->GetComponent<render::Camera>() : nullptr;
}
} // namespace

void GameController::CenimaView() {
  if (render::Camera* cam = AnimationCamera(GetEngine())) cam->SetEnabled(true);
}

void GameController::wait(float _time) { StartSequence(CameraOffAfter(_time)); }

Sequence GameController::CameraOffAfter(float _time) {
  co_await WaitSeconds{_time};
  if (render::Camera* cam = AnimationCamera(GetEngine())) cam->SetEnabled(false);
}

std::string GameController::doubleDigitFormat(unsigned int value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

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

// ---------------------------------------------------------------------------------------------
// Career missions
// ---------------------------------------------------------------------------------------------

void GameController::SetCurrentMission(MissionType /*type*/, int index) {
  if (index < 0 || index >= static_cast<int>(missions.size())) {
    engine::Log::Error("mission " + std::to_string(index) + " is not in the table");
    return;
  }
  trigMission = &missions[index];
  if (!removeMissionStatement) ShowMissionStatement(trigMission->missionStatement, true);
}

void GameController::ShowMissionStatement(const std::string& statment, bool status) {
  SetText(mission_txt, statment);
  Show(missionPanel, status);
  if (trigMission) SetText(Statement_timer_txt, "In " + std::to_string(trigMission->givenTime) + " sec");
}

void GameController::MissionAccept() {
  // The accept button belongs to the statement, which only shows for a current mission.
  if (!trigMission) return;
  MissionZoneState(false);
  removeMissionStatement = true;
  ShowMissionStatement("", false);
  Controlls(false);
  EnterIntoMission();
}

void GameController::EnterIntoMission() {
  // Once the mission is entered the talk is over: its bubbles and buttons go, whichever button
  // entered it (accept, start after the talk, skip).
  CloseDialogue();
  // A mission that has been entered is not set up again until it is over: a second enter (skip
  // is wired to accept and skip) must not put the car back at the start.
  if (trigMission && enteredMission_ == trigMission) return;
  enteredMission_ = trigMission;
  if (trigMission) {
    Missions& mission = *trigMission;
    if (CarController* car = _carController.Get()) car->SetupMission(mission);
  }
  const bool parking = CurrentMode() == Mode::Parking;
  Show(btnAbortMission, !parking);
  Show(btnRestart, parking);
  Show(bhvrChanger, !(trigMission && trigMission->missionType == MissionType::earnWithDrift));
  Controlls(true);
}

void GameController::ShowTimer(int givenTime, bool status) {
  Show(TimerPanel, status);
  if (trigMission) trigMission->savedTimeForMissionFail = givenTime;
  startTimer = status;
  interval = static_cast<float>(givenTime);
  engine::Log::Debug("given time :" + Shortest(interval));
}

void GameController::ShowTimer(bool status) { Show(TimerPanel, status); }

void GameController::CPandDistenceShow(int required, int scored) {
  Show(CPandDistencePanel, true);
  SetText(CPandDistence_txt, std::to_string(scored) + " / " + std::to_string(required));
}

void GameController::CPandDistenceShow(bool status) { Show(CPandDistencePanel, status); }

void GameController::ShowDriftScore(float score, int required, bool status) {
  ShowWidget(DrifftScorePanel, status);
  SetText(drifftScore_txt, std::to_string(static_cast<int>(score)) + " /" + std::to_string(required));
}

void GameController::ShowDriftScore(bool status) {
  ShowWidget(DrifftScorePanel, status);
  if (CarController* car = _carController.Get()) car->driftScore = 0;
}

void GameController::ShowDailouge() {
  // The skip button is there while the lines play; the enter button once they are over.
  ShowWidget(skip_btn, true);
  ShowWidget(enterIntoMission_btn, false);
  StopSequence(dialogue_); // a second tap on Talk starts the lines over, not beside them
  dialogue_ = StartSequence(DailougeCor());
}

void GameController::CloseDialogue() {
  StopSequence(dialogue_);
  dialogue_ = {};
  Show(ChallangerDialoguePanel, false);
  Show(PlayerDialoguePanel, false);
  ShowWidget(enterIntoMission_btn, false);
  ShowWidget(skip_btn, false);
}

void GameController::ChooseDailougePanelToShow(Object* panel, ui::Text* txt, ui::Text* name_txt,
                                               const std::string& name, const std::string& massage,
                                               bool status) {
  if (panel) panel->SetActive(status);
  if (txt) txt->text = massage;
  if (name_txt) name_txt->text = name;
}

Sequence GameController::DailougeCor() {
  if (trigMission) {
    const std::vector<std::string> P = trigMission->player.Dialogue;
    const std::vector<std::string> C = trigMission->challanger.Dialogue;
    const std::string challengerName = trigMission->challanger.name;
    for (std::size_t i = 0; i < C.size(); ++i) {
      ChooseDailougePanelToShow(ChallangerDialoguePanel.Get(), challengerDialogue_txt.Get(),
                                challangerName_txt.Get(), challengerName, C[i], true);
      co_await WaitSeconds{3};
      Show(ChallangerDialoguePanel, false);
      if (i < P.size()) {
        ChooseDailougePanelToShow(PlayerDialoguePanel.Get(), playerDialogue_txt.Get(), playerName_txt.Get(),
                                  enterdName, P[i], true);
        co_await WaitSeconds{3};
        Show(PlayerDialoguePanel, false);
      }
    }
  }
  ShowWidget(enterIntoMission_btn, true);
  ShowWidget(skip_btn, false);
}

void GameController::SkipDialouge() {
  StopAllSequences();
  EnterIntoMission();
  ShowWidget(skip_btn, false);
  Show(PlayerDialoguePanel, false);
  Show(ChallangerDialoguePanel, false);
  Controlls(true);
}

// ---------------------------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------------------------

std::string GameController::DistanceText(float km) {
  // Tenths, halves to even (the default rounding mode), then written without a trailing zero.
  const long long tenths = std::llrint(static_cast<double>(km) * 10.0);
  const long long whole = tenths / 10;
  const long long frac = tenths % 10;
  std::string out;
  if (frac == 0) out = std::to_string(whole);
  else out = (tenths < 0 && whole == 0 ? "-" : "") + std::to_string(whole) + "." + std::to_string(frac < 0 ? -frac : frac);
  return out + " KM";
}

void GameController::WriteTotalDistance(ui::Text* line) {
  if (CarController* car = _carController.Get()) car->CalculateTotalDistance();
  if (line) {
    line->GetObject().SetActive(true);
    line->text = DistanceText(progress::GlobalValue::TotalDistance());
  }
}

void GameController::WriteMissionDistance(ui::Text* line) {
  float trip = 0;
  if (CarController* car = _carController.Get()) trip = static_cast<float>(car->SessionDistence);
  if (line) {
    line->GetObject().SetActive(true);
    line->text = DistanceText(trip);
  }
}

void GameController::MissionCompleteShow(bool status, float time) {
  ShowWidget(dirArrow, false);
  StartSequence(LevelUpCor(time, status));
  if (!isLevelSuccess) {
    isLevelSuccess = true;
    ++levelCompleteCount;
  }
  if (levelCompleteCount >= showOfferAfterTimes) {
    levelCompleteCount = 0;
    ScheduleUnlockOffer();
  }
}

void GameController::ScheduleUnlockOffer() {
  // Real time, so the offer comes even while the game time is frozen; owned by the engine, so
  // stopping this controller's sequences (skipping a dialogue) does not drop it.
  engine::Ref<GameController> self = this;
  GetEngine().GetScheduler().After(
      nullptr, 3.0,
      [self] {
        GameController* g = self.Get();
        if (g) g->ShowUnlockOffer();
      },
      true);
}

Sequence GameController::LevelUpCor(float _time, bool status) {
  ShowDriftScore(false);
  ShowTimer(false);
  CPandDistenceShow(false); // every end of a mission (win, continue, abort) clears its counter
  Controlls(false);
  co_await WaitSeconds{_time};
  Show(LevelUpCanvas, status);
  co_await WaitSeconds{1};
  WriteTotalDistance(totalDistence_txt_up.Get());
  co_await WaitSeconds{0.3};
  WriteMissionDistance(missionDistence_txt_up.Get());
  const int m = engine::Random::Range(minMissionScore, maxMissionScore);
  const int b = engine::Random::Range(100, 300);
  co_await WaitSeconds{0.3};
  ShowWidget(missionScore_txt_up, true);
  SetText(missionScore_txt_up, std::to_string(m));
  co_await WaitSeconds{0.3};
  ShowWidget(bonusScore_txt_up, true);
  SetText(bonusScore_txt_up, std::to_string(b));
  thisMissionScore = m + 20;
  if (status) progress::PlayerData::AddCurrency(m + 20);
}

void GameController::LevelFail(bool level) {
  // Only a countdown records the attempt's limit; a mission without one (a parking mission
  // failed on hits) keeps its stated limit instead of coming back as "In 0 sec".
  if (trigMission && IsCountdownKind(trigMission->missionType))
    trigMission->givenTime = trigMission->savedTimeForMissionFail;
  StartSequence(LavelFaildCor(level));
  Controlls(false);
}

Sequence GameController::LavelFaildCor(bool /*level*/) {
  ShowDriftScore(false);
  ShowTimer(false);
  CPandDistenceShow(false);
  ShowWidget(dirArrow, false); // nothing left to lead to
  levelFail = true;
  co_await WaitSeconds{1};
  Show(LevelFailCanvas, true);
  co_await WaitSeconds{1};
  WriteTotalDistance(totalDistence_txt_fail.Get());
  co_await WaitSeconds{0.3};
  WriteMissionDistance(missionDistence_txt_fail.Get());
  const int m = engine::Random::Range(50, minMissionScore);
  co_await WaitSeconds{0.3};
  ShowWidget(missionScore_txt_fail, true);
  SetText(missionScore_txt_fail, std::to_string(m));
  co_await WaitSeconds{0.3};
  ShowWidget(bonusScore_txt_fail, true);
  SetText(bonusScore_txt_fail, "0");
  progress::PlayerData::AddCurrency(m + 50);
}

void GameController::ContinueOnMissionComplete() {
  MissionCompleteShow(false, 1);
  Show(LevelFailCanvas, false);
  levelFail = false;
  Show(bhvrChanger, true);
  ChangeDriveBehavior(kGripBehavior);
  if (CarController* car = _carController.Get()) car->CheckPCounter = 0;
  if (CarController* car = _carController.Get()) car->countDistruction = 0;
  Show(btnAbortMission, false);
  Show(btnRestart, true);
  Controlls(true);
  if (CurrentMode() == Mode::Parking) ParkingModeContinue();
  else CareerModeContinue();
  isLevelSuccess = false;
}

void GameController::MoveCarTo(Object& point) {
  if (!currentPlayer) return;
  currentPlayer->GetTransform().SetPositionAndRotation(point.GetTransform().Position(),
                                                       point.GetTransform().Rotation());
  // The car arrives standing, not with the speed it had where it was.
  if (auto* body = currentPlayer->GetComponent<physics::RigidBody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
  }
}

void GameController::CareerModeContinue() {
  StartSequence(InActiveMissionZone(true, 0.5f));
  // A second press of continue (or a continue with no mission behind it) has nothing of a
  // mission left to put back.
  if (trigMission) {
    Missions& mission = *trigMission;
    if (mission.afterMissionPos) MoveCarTo(*mission.afterMissionPos);
    if (mission.missionType == MissionType::checkPoints) {
      if (CarController* car = _carController.Get()) car->GetCheckPoints(true, 0);
    } else if (mission.missionType == MissionType::parking) {
      if (ParkingMissionLink::ins) ParkingMissionLink::ins->ContinueOnMissionComplete();
    }
    Show(mission.missionItems, false);
  }
  trigMission = nullptr;
  enteredMission_ = nullptr;
  if (CarController* car = _carController.Get()) car->isDriftMission = false;
  ShowDriftScore(false);
}

void GameController::ParkingModeContinue() {
  if (!ParkingMissionLink::ins) return;
  ParkingMissionLink::ins->ContinueOnMissionComplete();
  if (ParkingMissionLink::ins) ParkingMissionLink::ins->InitLevel();
}

void GameController::MissionAbort() {
  Show(PauseCanvas, false);
  Controlls(true);
  StartSequence(InActiveMissionZone(true, 0));
  if (trigMission && trigMission->missionType == MissionType::taxi && TaxiMissionLink::ins)
    TaxiMissionLink::ins->MissionAbort();
  startTimer = false;
  interval = 0;
  ContinueOnMissionComplete();
  if (CarController* car = _carController.Get()) car->CheckPCounter = 0;
  if (CarController* car = _carController.Get()) car->countDistruction = 0;
  trigMission = nullptr;
  enteredMission_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// In-game video rewards
// ---------------------------------------------------------------------------------------------

namespace {

void ShowLoadError(AdsManager& ads) {
  if (engine::Object* panel = ads.AdloadError.Get()) panel->SetActive(true);
}

// A callback that runs `fn` on this controller if it is still there when the video is done.
std::function<void()> OnController(GameController* g, void (GameController::*fn)()) {
  engine::Ref<GameController> self = g;
  return [self, fn] {
    if (GameController* c = self.Get()) (c->*fn)();
  };
}

} // namespace

void GameController::WatchVideo(bool watchAgain) {
  watchVideoType = watchAgain ? WatchVideoType::WatchAgain : WatchVideoType::Other;
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::OnRewardedVideoCompleted));
  else ShowLoadError(*ads);
}

void GameController::OnRewardedVideoCompleted() {
  switch (watchVideoType) {
  case WatchVideoType::WatchAgain:
    thisMissionScore += 50;
    progress::PlayerData::AddCurrency(50);
    SetText(missionScore_txt_up, std::to_string(thisMissionScore));
    break;
  case WatchVideoType::Other:
    progress::PlayerData::AddCurrency(thisMissionScore);
    SetText(missionScore_txt_up, std::to_string(thisMissionScore));
    break;
  case WatchVideoType::FuelRefill:
    FuelRefill();
    break;
  case WatchVideoType::Repair:
    break;
  }
}

void GameController::WatchVideoToRefill() {
  watchVideoType = WatchVideoType::FuelRefill;
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::FuelRefill));
  else if (ads->IsIntAdLoaded()) ads->ShowInterstitialAd(OnController(this, &GameController::FuelRefill));
  else ShowLoadError(*ads);
}

void GameController::FuelRefill() {
  if (vehicle::VehicleController* car = vehicleController.Get()) {
    car->SetFuelLevel(car->TankCapacity());
    car->SetFuelConsumption(true);
    car->StartEngine();
  }
  isRefilling = false;
  engine::Time::SetTimeScale(1);
  Show(canvasFuel, false);
  Show(mobileControls, true);
}

void GameController::WatchVideoToRepair() {
  if (vehicleController && vehicleController->Repaired()) return;
  watchVideoType = WatchVideoType::Repair;
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::RepairVehicle));
  else ShowLoadError(*ads);
}

void GameController::RepairVehicle() {
  if (vehicle::VehicleController* car = vehicleController.Get()) car->Repair();
}

void GameController::ShowUnlockOffer() {
  for (std::size_t i = 1; i < offers.size(); ++i) {
    Modification* m = offers[i].obj.Get();
    if (!m) continue; // an offer without its vehicle cannot be given
    if (engine::Prefs::GetInt(m->customization.PrefKey, 0) > 0) continue;
    unlockCarIndex = static_cast<int>(i);
    Show(pnlOffer, true);
    if (ui::Image* picture = imgOfferObj.Get()) {
      picture->sprite = offers[i].img;
      picture->SetNativeSize();
    }
    return;
  }
}

void GameController::OfferCheckLater() { Show(pnlOffer, false); }

void GameController::OfferUnlockWatchAd() {
  AdsManager* ads = AdsManager::Ins();
  if (ads->IsRewardAdLoaded()) ads->ShowRewardAd(OnController(this, &GameController::VehicleUnlockedWatchVideo));
  else ShowLoadError(*ads);
}

void GameController::VehicleUnlockedWatchVideo() {
  Show(pnlOffer, false);
  // An offer for a number the scene has no car for (content out of step) changes nothing.
  if (unlockCarIndex < 0 || unlockCarIndex >= static_cast<int>(Cars.size()) || !Cars[unlockCarIndex] ||
      unlockCarIndex >= static_cast<int>(offers.size()) || !offers[unlockCarIndex].obj) {
    engine::Log::Error("Vehicle is missing!");
    return;
  }
  progress::GlobalValue::SetSelectedVehicle(unlockCarIndex);
  playerindex = progress::GlobalValue::SelectedVehicle();
  engine::Prefs::SetInt(offers[playerindex].obj->customization.PrefKey, 1);

  glm::vec3 pos{0.0f};
  glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
  if (engine::Object* old = currentPlayer.Get()) {
    pos = old->GetTransform().Position();
    rot = old->GetTransform().Rotation();
    // The old car's trip goes into the stored total now, before the new car reads it.
    if (CarController* car = old->GetComponent<CarController>()) car->CalculateTotalDistance();
    GetEngine().Destroy(old);
  }
  engine::Object* car = GetEngine().Copy(*Cars[playerindex], pos, rot);
  currentPlayer = car;
  vehicleController = car->GetComponent<vehicle::VehicleController>();
  _carController = car->GetComponent<CarController>();
  if (vehicleController) {
    vehicleController->StartEngine();
    vehicleController->SetFuelConsumption(fuelConsumption);
  }
  car->SetActive(true);
  car->GetTransform().SetPositionAndRotation(pos, rot);
  if (dirArrow) {
    dirArrow->source = currentPlayer;
    dirArrow->arrowDistFrom = currentPlayer;
  }
  if (trafficComponent) trafficComponent->SetPlayer(car);
  if (vehicleCamera) vehicleCamera->SetTarget(car);
}

void GameController::OpenURL(std::string URL) { device::Browser::Open(URL); }
