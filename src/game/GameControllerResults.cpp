// GameController: results (the win and fail panels, their payouts, continuing and
// aborting).

#include "game/GameController.h"

#include <cmath>
#include <string>

#include "game/CarController.h"
#include "game/DirectionArrow.h"
#include "game/GameControllerInternals.h"
#include "game/ParkingMissionLink.h"
#include "game/TaxiMissionLink.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"

using engine::Object;
using engine::Sequence;
using engine::WaitSeconds;
using namespace game_controller_internal;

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
