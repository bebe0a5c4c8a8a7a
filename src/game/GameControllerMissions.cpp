// GameController: career missions (the statement, accepting and entering a mission,
// its counters and timer, the dialogue).

#include "game/GameController.h"

#include <string>
#include <vector>

#include "game/CarController.h"
#include "game/GameControllerInternals.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using engine::Object;
using engine::Sequence;
using engine::WaitSeconds;
using namespace game_controller_internal;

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
