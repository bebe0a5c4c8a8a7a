/*
 * Carries one parking level from start to continue. InitLevel resets the state, copies the level's
 * template and puts the car on its start; after that, CarCollisionWithHurdle counts hits and may
 * end in MissionFail, while Parked leads to MissionComplete. ContinueOnMissionComplete stores the
 * level index and removes the copy. Two flags guard the outcome: parked_ stops the counting of
 * hits, and _isComplete lets a failure be reported once per level. One instance is reachable,
 * through ins() and through ParkingMissionLink.
 */
#include "modes/ParkingMissionController.h"

#include <string>

#include "game/CarController.h"
#include "game/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Text.h"
#include "progress/GlobalValue.h"

using engine::Object;

namespace {
engine::Ref<ParkingMissionController> g_ins;
} // namespace

ParkingMissionController* ParkingMissionController::ins() { return g_ins.Get(); }

void ParkingMissionController::OnCreated() {
  // A second controller destroys its own object and registers nowhere, so the first one stays in
  // charge.
  if (g_ins && g_ins.Get() != this) {
    GetEngine().Destroy(&GetObject());
    return;
  }
  g_ins = this;
  ParkingMissionLink::ins = this;
}

// Both checks are needed because a rejected duplicate also ends here and must not clear the
// entries of the instance still in use.
void ParkingMissionController::OnDestroyed() {
  if (g_ins.Get() == this) g_ins.Reset();
  if (ParkingMissionLink::ins == this) ParkingMissionLink::ins = nullptr;
}

void ParkingMissionController::OnStarted() {
  // Replaces whatever value the field held before the start.
  _delayInHurdleCollision = 3.0f;
  InitPlayer();
}

void ParkingMissionController::OnFrame() { _collisionTimer += static_cast<float>(engine::Time::DeltaTime()); }

void ParkingMissionController::InitPlayer() {
  if (GameController* gc = GameController::ins()) _currentPlayer = gc->currentPlayer;
}

void ParkingMissionController::InitLevel() {
  InitPlayer();
  _isComplete = false;
  parked_ = false;
  HidePopup();
  _countCollision = 0;
  UpdateCollisions();
  if (Object* panel = parkingCollide.Get()) panel->SetActive(true);
  _levelIndex = testing ? testLevel : progress::GlobalValue::ParkingLevel();
  const int count = static_cast<int>(levelTemplates.size());
  // With 12 templates, 0 to 11 are valid and a stored 12 falls back to 0. An empty list skips the
  // warning, as the error below reports it.
  if (_levelIndex < 0 || _levelIndex >= count) {
    if (count > 0)
      engine::Log::Warning("ParkingLevel " + std::to_string(_levelIndex) + " is not one of the " + std::to_string(count) +
                           " parking levels; playing level 0");
    _levelIndex = 0;
  }
  // Returns before the old level is destroyed or the car is moved, so without a usable template
  // both stay as they are.
  if (count == 0 || !levelTemplates[static_cast<std::size_t>(_levelIndex)]) {
    engine::Log::Error("parking: no level template to play");
    return;
  }
  // A level still standing (a second start without a continue) makes way for the new one.
  if (Object* old = _currentLevel.Get()) GetEngine().Destroy(old);
  Object& level = *levelTemplates[static_cast<std::size_t>(_levelIndex)];
  Object* made = GetEngine().Copy(level);
  made->SetActive(true);
  _currentLevel = made;
  // The start is taken from the new copy, not from the template; when there is none, the car stays
  // where it is.
  engine::Transform* start = made->GetTransform().Child(0);
  _levelStartPos = start ? &start->GetObject() : nullptr;
  if (Object* car = _currentPlayer.Get(); car && start) {
    car->GetTransform().SetPositionAndRotation(start->Position(), start->Rotation());
    // The car arrives standing still.
    if (auto* body = car->GetComponent<physics::RigidBody>()) {
      body->SetVelocity(glm::vec3(0.0f));
      body->SetAngularVelocity(glm::vec3(0.0f));
    }
  }
}

void ParkingMissionController::UpdateCollisions() {
  if (ui::Text* t = txtParkingCollide.Get()) t->text = std::to_string(_countCollision) + " / " + std::to_string(maxCollisions);
}

void ParkingMissionController::CarCollisionWithHurdle() {
  // An ignored hit does not restart the wait. With hits at 4.0, 5.5 and 7.2 s, the first counts
  // and zeroes the timer, the second comes after 1.5 s and is dropped, and the third comes after
  // 3.2 s and counts.
  if (parked_ || _collisionTimer < _delayInHurdleCollision) return;
  _countCollision += 1;
  // The count is held at the limit, so a later hit shows 5 / 5 and not 6 / 5, and MissionFail
  // ignores the repeat.
  if (_countCollision >= maxCollisions) {
    _countCollision = maxCollisions;
    MissionFail();
  }
  UpdateCollisions();
  _collisionTimer = 0.0f;
}

void ParkingMissionController::MissionFail() {
  if (_isComplete) return;
  _isComplete = true;
  if (GameController* gc = GameController::ins()) gc->LevelFail(true);
}

void ParkingMissionController::Parked() { MissionComplete(); }

void ParkingMissionController::MissionComplete() {
  parked_ = true;
  HidePopup();
  if (Object* panel = parkingCollide.Get()) panel->SetActive(false);
  const int count = static_cast<int>(levelTemplates.size());
  // Held only in the field until ContinueOnMissionComplete stores it. With 10 levels, 3 becomes 4
  // and the last index, 9, wraps to 0. A failure leaves the index alone, so the same level is
  // stored again.
  _levelIndex = _levelIndex < count - 1 ? _levelIndex + 1 : 0;
  if (GameController* gc = GameController::ins()) gc->MissionCompleteShow(true, kResultDelay);
}

void ParkingMissionController::ContinueOnMissionComplete() {
  InitPlayer();
  if (Object* car = _currentPlayer.Get())
    if (CarController* sensor = car->GetComponent<CarController>()) sensor->COntinueNextMissionParking();
  progress::GlobalValue::SetParkingLevel(_levelIndex);
  // The counter belongs to the level (after a failed or abandoned parking mission the player
  // drives on without it; Parking mode shows it again with the next level).
  if (Object* panel = parkingCollide.Get()) panel->SetActive(false);
  // Only the copy goes; its template stays in levelTemplates, so the level can be made again.
  if (Object* level = _currentLevel.Get()) GetEngine().Destroy(level);
  _currentLevel.Reset();
  HidePopup();
}

void ParkingMissionController::HidePopup() {
  if (Object* popup = multiParkPopup.Get()) popup->SetActive(false);
}

void ParkingMissionController::MultiParkMsg() {
  if (Object* popup = multiParkPopup.Get()) popup->SetActive(true);
}

void ParkingMissionController::Describe(engine::TypeBuilder<ParkingMissionController>& t) {
  t.Field("testing", &ParkingMissionController::testing)
      .Field("testLevel", &ParkingMissionController::testLevel)
      .Field("_currentPlayer", &ParkingMissionController::_currentPlayer)
      .Field("_levelIndex", &ParkingMissionController::_levelIndex)
      .Field("_countCollision", &ParkingMissionController::_countCollision)
      .Field("maxCollisions", &ParkingMissionController::maxCollisions)
      .Field("_isComplete", &ParkingMissionController::_isComplete)
      .Field("_delayInHurdleCollision", &ParkingMissionController::_delayInHurdleCollision)
      .Field("_collisionTimer", &ParkingMissionController::_collisionTimer)
      .Field("levelTemplates", &ParkingMissionController::levelTemplates)
      .Field("parkingCollide", &ParkingMissionController::parkingCollide)
      .Field("multiParkPopup", &ParkingMissionController::multiParkPopup)
      .Field("txtParkingCollide", &ParkingMissionController::txtParkingCollide);
  t.Method("InitLevel", &ParkingMissionController::InitLevel)
      .Method("ContinueOnMissionComplete", &ParkingMissionController::ContinueOnMissionComplete)
      .Method("MultiParkMsg", &ParkingMissionController::MultiParkMsg);
}
