#pragma once
// Runs a taxi level inside the driving scene: a fixed number of passengers served one after
// another. For each, a pick-up point near the car is chosen and the passenger figure waits
// there; the player parks in the pick-up zone (CarTaxiCtrl reports it), the passenger sits in
// the car, a drop-off point is chosen, the player parks there, the passenger gets out. After
// the last drop-off the level is complete, the next level is stored under "TaxiLevel" and the
// scene controller shows the result, which pays.
//
// A level goes: idle (InitLevel) -> waiting at pick-up (arrow on the zone) -> riding (seated,
// arrow on the drop-off zone) -> the next passenger's pick-up, or complete. Completion and abort
// both return to idle; only completion changes the stored level.
//
// Safe choices where the data can fall short: a stored level outside the list plays level 0;
// a level asking for more passengers than there are pick-up (or drop-off) points uses the
// points again once every one has been used; timers of a level that has ended (the passenger
// vanishing 10 s after completion, a move to the next spot) do not act on a level started later.
// Abandoning a ride also clears a stop in progress (the indicator and the car's count).

#include <cstdint>
#include <vector>

#include "game/TaxiMissionLink.h"
#include "modes/Level.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}
namespace ui {
class Image;
}
namespace animation {
class Animator;
}
class DirectionArrow;
class PassengerNPC;

class TaxiMissionController : public engine::Component, public TaxiMissionLink {
public:
  static TaxiMissionController* ins();

  engine::Ref<engine::Object> currentPlayer;
  int levelIndex = 0;
  int passengerIndex = 0;
  std::vector<Level> taxiLevels;
  // All pick-up and drop-off zones (each inactive at start, the passenger's spot its first
  // child), and the ones not yet chosen in this level, and those in range at the last choice.
  std::vector<engine::Ref<engine::Object>> pickPoints;
  std::vector<engine::Ref<engine::Object>> dropPoints;
  std::vector<engine::Ref<engine::Object>> pickPointsLevel;
  std::vector<engine::Ref<engine::Object>> dropPointsLevel;
  std::vector<engine::Ref<engine::Object>> rangedPickPoints;
  std::vector<engine::Ref<engine::Object>> rangedDropPoints;
  // The one passenger figure, reused for every passenger, and its animator ("sit").
  engine::Ref<engine::Object> npcPassenger;
  engine::Ref<animation::Animator> npcPassengerAnim;
  engine::Ref<engine::Object> fader;
  engine::Ref<engine::Object> arrow;
  engine::Ref<DirectionArrow> dirArrow;
  // The parking progress indicator lent to the car's taxi component.
  engine::Ref<engine::Object> imgParking;
  engine::Ref<ui::Image> imgParkFill;

  // Seconds before the passenger stands at a later passenger's pick-up spot, and takes a new
  // look (after a drop-off); the first passenger appears after 1 s.
  static constexpr float kNextPassengerDelay = 10.0f;
  // How far a dropped-off passenger walks off, and how far from the car's side the door is (m).
  static constexpr float kWalkAwayDistance = 5.0f;
  static constexpr float kDoorOffset = 1.3f;

  // The level being played (null when the scene has no taxi levels).
  Level* currentLevel();

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // TaxiMissionLink.
  void PreLevelStart() override;
  void MissionAbort() override;

  void InitLevel();
  void InitPassengerPickup(float time);
  void InitPassengerDrop();
  void PassengerPick();
  void PassengerDrop();
  void RideComplete();
  void MissionComplete();
  void RandomNPC();

  // Places the passenger at `pos` after t seconds; with `walkAway` (a drop-off) the passenger
  // then walks off, away from the car.
  engine::Sequence ChangeCustomerPos(engine::Ref<engine::Object> pos, float t, bool walkAway = false);
  engine::Sequence PassengerSitInCar(float t);
  engine::Sequence PassengerStateAfterTime(float time, bool state);

  static void Describe(engine::TypeBuilder<TaxiMissionController>& t);

private:
  // Chooses from `candidates` (nearest first; within `radius` of the car at random, else the
  // nearest) and takes the point out of the candidates. Refills them from `all` when empty.
  engine::Ref<engine::Object> ChoosePoint(std::vector<engine::Ref<engine::Object>>& candidates,
                                          std::vector<engine::Ref<engine::Object>>& ranged,
                                          const std::vector<engine::Ref<engine::Object>>& all, float radius,
                                          const char* what);
  Passenger* CurrentPassenger();
  // The passenger figure's walking component (null without a figure).
  PassengerNPC* Walker();

  // Bumped when a level starts or is abandoned: timers of an earlier level see the change.
  std::uint64_t ride_ = 0;
};
