#pragma once
// The one controller of the driving scene "Game".
//
// At creation it spawns the vehicle chosen in the garage at the spawn point and hooks it up to
// the HUD arrow, the chase camera and the traffic; at start it restores the volumes and starts
// the stored mode. Every frame it runs the mission countdown, the reset-car cool-down and the
// out-of-fuel check. It owns the HUD and offers the small operations the rest of the scene calls.
//
// Sections of this file:
//   - scene controller: fields, lifecycle, HUD operations, countdown text
//   - career missions: selection, statement, acceptance, dialogue, progress displays
//   - results: win and failure sequences, payout, continue and abort, offer cadence
//   - in-game video rewards: coins again, refuel, repair, the vehicle offer and the car swap
//
// A mission's flow: available (zone enterable) -> current (`trigMission` set, statement shown)
// -> running (accepted, countdown on) -> won / lost / aborted (result sequence) -> continue ->
// available again with a shorter limit, or retired after enough wins.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "game/Missions.h"
#include "game/Offer.h"
#include "game/WatchVideoType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"
#include "progress/Mode.h"

namespace ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace ui
namespace vehicle {
class ChaseCamera;
class VehicleController;
} // namespace vehicle
namespace traffic {
class TrafficSimulation;
}
class CarController;
class DirectionArrow;

class GameController : public engine::Component {
public:
  // The scene's instance; empty outside the game scene.
  static GameController* ins();

  // --- Scene controller: editor-set references -----------------------------------------------
  // Drivable vehicle templates, indexed by vehicle number (the garage's numbering).
  std::vector<engine::Ref<engine::Object>> Cars;
  engine::Ref<engine::Object> carSpawnPos;
  // The career mission table (one empty row in a new controller). Never resized while the scene
  // runs: `trigMission` and the car's sensor point into it.
  std::vector<Missions> missions = std::vector<Missions>(1);
  engine::Ref<engine::Object> PauseCanvas;
  engine::Ref<engine::Object> mobileControls;
  engine::Ref<engine::Object> btnRestart;
  engine::Ref<ui::Button> btnResetCar;
  // One image per control style: 0 buttons, 1 steering wheel, 2 tilt.
  std::vector<engine::Ref<ui::Image>> imgCtrls;
  glm::vec4 clrNormal{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 clrSelected{0.0f, 1.0f, 0.0f, 1.0f};
  engine::Ref<ui::Slider> sliderGlobalVol;
  engine::Ref<ui::Slider> sliderMusicVol;
  engine::Ref<ui::Slider> sliderSoundVol;
  // Clips (sound files by resource path) for breaking wooden props, one picked at random.
  std::vector<std::string> crashWoodSound;
  engine::Ref<engine::Object> canvasFuel;
  engine::Ref<DirectionArrow> dirArrow;
  // Its object stays hidden until Traffic mode shows it.
  engine::Ref<traffic::TrafficSimulation> trafficComponent;
  engine::Ref<engine::Object> bhvrChanger;
  engine::Ref<engine::Object> grip;
  engine::Ref<engine::Object> drift;
  engine::Ref<ui::Image> PickScorePanel;
  engine::Ref<ui::Text> pick_txt;
  engine::Ref<vehicle::ChaseCamera> vehicleCamera;

  // --- Scene controller: run-time state ------------------------------------------------------
  engine::Ref<engine::Object> currentPlayer;
  int playerindex = 0;
  std::string enterdName;
  engine::Ref<vehicle::VehicleController> vehicleController;
  engine::Ref<CarController> _carController;
  // Remaining countdown (seconds); 0 when none is pending.
  float interval = 0;
  bool startTimer = false;
  bool levelFail = false;
  float carResetTime = 5;
  float resetTimer = 0;
  bool fuelConsumption = false;
  bool isRefilling = false;
  int selectedControls = 0;
  bool isDriftBhvr = false;
  int currentBhvr = 0;

  // --- Career missions -----------------------------------------------------------------------
  // The current mission: a row of `missions`, or null.
  Missions* trigMission = nullptr;
  bool removeMissionStatement = false;
  engine::Ref<engine::Object> missionPanel;
  engine::Ref<ui::Text> mission_txt;
  engine::Ref<ui::Text> Statement_timer_txt;
  engine::Ref<engine::Object> PlayerDialoguePanel;
  engine::Ref<ui::Text> playerDialogue_txt;
  engine::Ref<ui::Text> playerName_txt;
  engine::Ref<engine::Object> ChallangerDialoguePanel;
  engine::Ref<ui::Text> challengerDialogue_txt;
  engine::Ref<ui::Text> challangerName_txt;
  engine::Ref<ui::Button> enterIntoMission_btn;
  engine::Ref<ui::Button> skip_btn;
  engine::Ref<engine::Object> TimerPanel;
  engine::Ref<ui::Text> timer_txt;
  engine::Ref<engine::Object> CPandDistencePanel;
  engine::Ref<ui::Text> CPandDistence_txt;
  engine::Ref<ui::Image> DrifftScorePanel;
  engine::Ref<ui::Text> drifftScore_txt;
  engine::Ref<engine::Object> btnAbortMission;

  // --- Results -------------------------------------------------------------------------------
  engine::Ref<engine::Object> LevelUpCanvas;
  engine::Ref<ui::Text> totalDistence_txt_up;
  engine::Ref<ui::Text> missionDistence_txt_up;
  engine::Ref<ui::Text> missionScore_txt_up;
  engine::Ref<ui::Text> bonusScore_txt_up;
  engine::Ref<engine::Object> LevelFailCanvas;
  engine::Ref<ui::Text> totalDistence_txt_fail;
  engine::Ref<ui::Text> missionDistence_txt_fail;
  engine::Ref<ui::Text> missionScore_txt_fail;
  engine::Ref<ui::Text> bonusScore_txt_fail;
  int minMissionScore = 100;
  int maxMissionScore = 150;
  // Coins of the last result (mission score + 20).
  int thisMissionScore = 0;
  // The current mission end has been counted for the offer cadence.
  bool isLevelSuccess = false;
  int levelCompleteCount = 0;
  int showOfferAfterTimes = 3;

  // --- In-game video rewards -----------------------------------------------------------------
  WatchVideoType watchVideoType = WatchVideoType::WatchAgain;
  // One per vehicle number, in the order of Cars.
  std::vector<Offer> offers;
  engine::Ref<engine::Object> pnlOffer;
  engine::Ref<ui::Image> imgOfferObj;
  // The vehicle number offered last.
  int unlockCarIndex = 0;

  static void Describe(engine::TypeBuilder<GameController>& t);

  // --- Lifecycle -----------------------------------------------------------------------------
  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // --- Scene controller operations -----------------------------------------------------------
  void InitValues();
  void GlobalVolumeChanged(float val);
  void GlobalMusicVolumeChanged(float val);
  void GlobalSoundVolumeChanged(float val);
  void SetControlGreenButton(int t);
  void SetMobileControls(int i);
  void ChangeDriveBehavior(int bhvrIndex);
  void ChangeRoadGrip();
  // Shows the on-screen controls and releases the car, or hides them and freezes it.
  void Controlls(bool status);
  // The world (traffic) keeps running while the car is frozen.
  void Pause_Resume(bool IsPaused);
  // Writes the distance driven and commits the stored values at once: at a pause, and when the
  // window loses the focus (the game may not come back from the background).
  void SaveProgress();
  void Home();
  void Restart();
  void ResetCar();
  void RefillFuel();
  void MissionZoneState(bool state);
  engine::Sequence InActiveMissionZone(bool status, float _time);
  void showPickScore(int score);
  engine::Sequence PickScoreInctive_cor(float waitTime);
  void CrashWoodSfx();
  void CheckpointSfx();
  void PickUpCarSfx();
  void CenimaView();
  // Disables the cinematic camera after `_time` seconds.
  void wait(float _time);
  static std::string convertToHHMMSS(float seconds);
  static std::string doubleDigitFormat(unsigned int value);

  // --- Career mission operations -------------------------------------------------------------
  void SetCurrentMission(MissionType type, int index);
  void ShowMissionStatement(const std::string& statment, bool status);
  void MissionAccept();
  void EnterIntoMission();
  void ShowTimer(int givenTime, bool status);
  void ShowTimer(bool status);
  void CPandDistenceShow(int required, int scored);
  void CPandDistenceShow(bool status);
  void ShowDriftScore(float score, int required, bool status);
  void ShowDriftScore(bool status);
  // Starts the dialogue sequence between the challenger and the player.
  void ShowDailouge();
  void ChooseDailougePanelToShow(engine::Object* panel, ui::Text* txt, ui::Text* name_txt,
                                 const std::string& name, const std::string& massage, bool status);
  void SkipDialouge();

  // --- Result operations ---------------------------------------------------------------------
  void MissionCompleteShow(bool status, float time);
  engine::Sequence LevelUpCor(float _time, bool status);
  void LevelFail(bool level);
  engine::Sequence LavelFaildCor(bool level);
  void ContinueOnMissionComplete();
  void CareerModeContinue();
  void ParkingModeContinue();
  void MissionAbort();
  // A distance line of the result panels: one decimal, halves to even, no trailing zero, " KM".
  static std::string DistanceText(float km);

  // --- In-game video rewards -----------------------------------------------------------------
  // A rewarded video for coins: +50 (watchAgain) or the last result's coins once more.
  void WatchVideo(bool watchAgain);
  void OnRewardedVideoCompleted();
  // The out-of-fuel panel's button: a rewarded video, else an interstitial, refills the tank.
  void WatchVideoToRefill();
  void FuelRefill();
  void WatchVideoToRepair();
  void RepairVehicle();
  // The offer of the first vehicle from number 1 up that is not owned (none when all are).
  void ShowUnlockOffer();
  void OfferCheckLater();
  void OfferUnlockWatchAd();
  // The offered vehicle is owned from now on and replaces the current car where it stands.
  void VehicleUnlockedWatchVideo();
  void OpenURL(std::string URL);

  // The mode the scene plays in (stored "SelectedMode", handed over when the scene loads).
  Mode CurrentMode() const;

private:
  engine::Sequence DailougeCor();
  // Ends the dialogue: its sequence stops, both bubbles and its two buttons hide.
  void CloseDialogue();
  engine::Sequence CameraOffAfter(float _time);
  void ShowMissionZones(bool shown);
  void FillTank();
  void SetFuelConsumption(bool on);
  // Total distance (after saving it) and trip distance lines of a result panel.
  void WriteTotalDistance(ui::Text* line);
  void WriteMissionDistance(ui::Text* line);
  void ScheduleUnlockOffer();
  void MoveCarTo(engine::Object& point);

  engine::SequenceId dialogue_; // the running dialogue sequence, if any
  // The mission entered last, until it is over (continued or aborted).
  Missions* enteredMission_ = nullptr;
};
