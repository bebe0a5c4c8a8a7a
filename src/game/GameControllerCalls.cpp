/*
 * Forwards calls from the rest of the scene to the current GameController. The controller is
 * looked up through ins() on every call and never kept, so a scene change cannot leave an old
 * pointer here. Actions have no effect without a controller, and the two getters at the end then
 * return null.
 */
#include "game/GameControllerCalls.h"

#include "game/DirectionArrow.h"
#include "game/GameController.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/ChaseCamera.h"

// Each call: made on the scene controller when there is one, skipped otherwise.

bool GameControllerCalls::Exists() { return GameController::ins() != nullptr; }

void GameControllerCalls::CPandDistenceShow(int required, int scored) {
  if (GameController* g = GameController::ins()) g->CPandDistenceShow(required, scored);
}
// The overloads differ in their arguments alone, and a single int converts to bool: passing one
// number lands here and counts as a status, not as a required amount. The same holds for
// ShowTimer.
void GameControllerCalls::CPandDistenceShow(bool status) {
  if (GameController* g = GameController::ins()) g->CPandDistenceShow(status);
}
void GameControllerCalls::ShowDriftScore(float score, int required, bool status) {
  if (GameController* g = GameController::ins()) g->ShowDriftScore(score, required, status);
}
void GameControllerCalls::ShowDriftScore(bool status) {
  if (GameController* g = GameController::ins()) g->ShowDriftScore(status);
}
void GameControllerCalls::ShowTimer(int givenTime, bool status) {
  if (GameController* g = GameController::ins()) g->ShowTimer(givenTime, status);
}
void GameControllerCalls::ShowTimer(bool status) {
  if (GameController* g = GameController::ins()) g->ShowTimer(status);
}
void GameControllerCalls::MissionCompleteShow(bool status, float time) {
  if (GameController* g = GameController::ins()) g->MissionCompleteShow(status, time);
}
void GameControllerCalls::SetCurrentMission(MissionType type, int index) {
  if (GameController* g = GameController::ins()) g->SetCurrentMission(type, index);
}
void GameControllerCalls::ShowMissionStatement(const std::string& statment, bool status) {
  if (GameController* g = GameController::ins()) g->ShowMissionStatement(statment, status);
}
void GameControllerCalls::showPickScore(int score) {
  if (GameController* g = GameController::ins()) g->showPickScore(score);
}
void GameControllerCalls::CheckpointSfx() {
  if (GameController* g = GameController::ins()) g->CheckpointSfx();
}
void GameControllerCalls::PickUpCarSfx() {
  if (GameController* g = GameController::ins()) g->PickUpCarSfx();
}
void GameControllerCalls::CrashWoodSfx() {
  if (GameController* g = GameController::ins()) g->CrashWoodSfx();
}
void GameControllerCalls::ChangeDriveBehavior(int bhvrIndex) {
  if (GameController* g = GameController::ins()) g->ChangeDriveBehavior(bhvrIndex);
}
// Writes the field directly, with no further effect at the time of the call.
void GameControllerCalls::SetRemoveMissionStatement(bool value) {
  if (GameController* g = GameController::ins()) g->removeMissionStatement = value;
}
// Permits the countdown but does not start one: OnFrame also needs an `interval` above 0 and no
// failed level. Pause_Resume writes the same flag.
void GameControllerCalls::SetStartTimer(bool value) {
  if (GameController* g = GameController::ins()) g->startTimer = value;
}

// Null has two causes, no controller or an arrow that was not set in the scene, and callers cannot
// tell them apart. The camera getter below behaves alike.
DirectionArrow* GameControllerCalls::dirArrow() {
  GameController* g = GameController::ins();
  return g ? g->dirArrow.Get() : nullptr;
}

vehicle::ChaseCamera* GameControllerCalls::vehicleCamera() {
  GameController* g = GameController::ins();
  return g ? g->vehicleCamera.Get() : nullptr;
}
