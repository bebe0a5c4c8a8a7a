#include "game/GameControllerCalls.h"

#include "game/DirectionArrow.h"
#include "platform/engine/Ref.h"
#include "platform/vehicle/ChaseCamera.h"

// The scene controller is built beside the sensor and the props; the calls bind to whatever
// operations and fields it offers, so each side builds on its own.
#if __has_include("game/GameController.h")
#include "game/GameController.h"
#define CITYDRIVE_HAS_GAME_CONTROLLER 1
#else
#define CITYDRIVE_HAS_GAME_CONTROLLER 0
#endif

namespace {

template <class T>
T* ToPtr(T* p) {
  return p;
}
template <class T>
T* ToPtr(const engine::Ref<T>& r) {
  return r.Get();
}

#if CITYDRIVE_HAS_GAME_CONTROLLER
using Controller = GameController;
#else
struct Controller {};
#endif

template <class G = Controller>
G* Ins() {
  if constexpr (requires { ToPtr(G::ins()); })
    return ToPtr(G::ins());
  else if constexpr (requires { ToPtr(G::ins); })
    return ToPtr(G::ins);
  else
    return nullptr;
}

} // namespace

// Each call: the controller when there is one, and the operation when it offers it.
#define GC_CALL(expr)                                 \
  do {                                                \
    auto call = [&](auto* g) {                        \
      if constexpr (requires { expr; }) expr;         \
    };                                                \
    if (auto* g = Ins()) call(g);                     \
  } while (0)

bool GameControllerCalls::Exists() { return Ins() != nullptr; }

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
  GC_CALL(out = ToPtr(g->dirArrow));
  return out;
}

vehicle::ChaseCamera* GameControllerCalls::vehicleCamera() {
  vehicle::ChaseCamera* out = nullptr;
  GC_CALL(out = ToPtr(g->vehicleCamera));
  return out;
}
