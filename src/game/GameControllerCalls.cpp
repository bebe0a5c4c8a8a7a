#include "game/GameControllerCalls.h"

#include "game/DirectionArrow.h"
#include "game/GameController.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/ChaseCamera.h"

// Each call: made on the scene controller when there is one, skipped otherwise.
#define GC_CALL(expr)                                  \
  do {                                                 \
    if (GameController* g = GameController::ins()) { expr; } \
  } while (0)

bool GameControllerCalls::Exists() { return GameController::ins() != nullptr; }

void GameControllerCalls::CPandDistenceShow(int required, int scored) { GC_CALL(g->CPandDistenceShow(required, scored)); }
void GameControllerCalls::CPandDistenceShow(bool status) { GC_CALL(g->CPandDistenceShow(status)); }
void GameControllerCalls::ShowDriftScore(float score, int required, bool status) {
  GC_CALL(g->ShowDriftScore(score, required, status));
}
void GameControllerCalls::ShowDriftScore(bool status) { GC_CALL(g->ShowDriftScore(status)); }
void GameControllerCalls::ShowTimer(int givenTime, bool status) { GC_CALL(g->ShowTimer(givenTime, status)); }
void GameControllerCalls::ShowTimer(bool status) { GC_CALL(g->ShowTimer(status)); }
void GameControllerCalls::MissionCompleteShow(bool status, float time) { GC_CALL(g->MissionCompleteShow(status, time)); }
void GameControllerCalls::SetCurrentMission(MissionType type, int index) { GC_CALL(g->SetCurrentMission(type, index)); }
void GameControllerCalls::ShowMissionStatement(const std::string& statment, bool status) {
  GC_CALL(g->ShowMissionStatement(statment, status));
}
void GameControllerCalls::showPickScore(int score) { GC_CALL(g->showPickScore(score)); }
void GameControllerCalls::CheckpointSfx() { GC_CALL(g->CheckpointSfx()); }
void GameControllerCalls::PickUpCarSfx() { GC_CALL(g->PickUpCarSfx()); }
void GameControllerCalls::CrashWoodSfx() { GC_CALL(g->CrashWoodSfx()); }
void GameControllerCalls::ChangeDriveBehavior(int bhvrIndex) { GC_CALL(g->ChangeDriveBehavior(bhvrIndex)); }
void GameControllerCalls::SetRemoveMissionStatement(bool value) { GC_CALL(g->removeMissionStatement = value); }
void GameControllerCalls::SetStartTimer(bool value) { GC_CALL(g->startTimer = value); }

DirectionArrow* GameControllerCalls::dirArrow() {
  DirectionArrow* out = nullptr;
  GC_CALL(out = g->dirArrow.Get());
  return out;
}

vehicle::ChaseCamera* GameControllerCalls::vehicleCamera() {
  vehicle::ChaseCamera* out = nullptr;
  GC_CALL(out = g->vehicleCamera.Get());
  return out;
}
