#pragma once
// Runs parking levels in the driving scene: makes the level from its template, puts the car at
// the level's start, counts hits on obstacles ("Hurdle"), fails the level on the fifth counted
// hit and reports completion when the car enters the bay. Played in Parking mode (a level
// after each result) and as parking career missions.
//
// Per level: created (car at the start, counter "0 / 5") -> driving -> completed (counter
// hidden, the next index held, result after 8 s) or failed (reported once) -> continue (the
// index stored as "ParkingLevel", the level destroyed) -> in Parking mode the next InitLevel.
// Hits closer together than 3 s count once; the hit timer runs from the scene's start and is
// not reset by a new level.
//
// A stored level outside the list (older data, fewer levels) plays level 0. Once the car is in
// the bay, hits no longer count (the 8 s celebration cannot turn the win into a failure), and
// the multi-park message belongs to the level it was shown in.

#include <vector>

#include "game/ParkingMissionLink.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}
namespace ui {
class Text;
}

class ParkingMissionController : public engine::Component, public ParkingMissionLink {
public:
  static ParkingMissionController* ins();

  bool testing = false;
  int testLevel = 0;
  engine::Ref<engine::Object> _currentPlayer;
  int _levelIndex = 0;
  int _countCollision = 0;
  int maxCollisions = 5;
  bool _isComplete = false;
  float _delayInHurdleCollision = 3.0f;
  float _collisionTimer = 0.0f;
  // The parking levels; the first child of a level's root is its start position.
  std::vector<engine::Ref<engine::Object>> levelTemplates;
  engine::Ref<engine::Object> parkingCollide;
  engine::Ref<engine::Object> multiParkPopup;
  engine::Ref<ui::Text> txtParkingCollide;
  engine::Ref<engine::Object> _currentLevel;
  engine::Ref<engine::Object> _levelStartPos;

  // Seconds between the car entering the bay and the result (the celebration plays meanwhile).
  static constexpr float kResultDelay = 8.0f;

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // ParkingMissionLink.
  void InitLevel() override;
  void ContinueOnMissionComplete() override;
  void Parked() override;
  void CarCollisionWithHurdle() override;

  void MultiParkMsg();
  void UpdateCollisions();
  void MissionFail();
  void MissionComplete();
  void InitPlayer();

  static void Describe(engine::TypeBuilder<ParkingMissionController>& t);

private:
  void HidePopup();

  bool parked_ = false; // the car is in this level's bay
};
