#pragma once
// The player car's mission sensor, on every drivable vehicle template. On the spawned player
// vehicle it measures the distance driven, turns the car's trigger and collision contacts
// (checkpoints, boxes, pick-ups, end markers, parking bays, mission zones, hurdles) into mission
// progress, sets a mission up when the player accepts it and closes a won career mission. It
// reports to the scene controller and, for taxi and parking, to the mode controllers.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}
namespace vehicle {
class VehicleController;
}
class DirectionArrow;
class Missions;

class CarController : public engine::Component {
public:
  // Stored keys written here.
  static constexpr const char* kPickUpsKey = "TotalPickUps";

  engine::Ref<vehicle::VehicleController> vehicleController;
  // Progress of the current attempt.
  int CheckPCounter = 0;
  int countDistruction = 0;
  float driftScore = 0.0f;
  // Pick-ups collected over all play (stored as "TotalPickUps").
  int Total_Pick = 0;
  // Total km stored when the vehicle was created, and as last written.
  float textDis = 0.0f;
  float totalDistanceCovered = 0.0f;
  // Trip: sum of speed (km/h) x frame time (s), and the same in km.
  float tempDistance = 0.0f;
  float SessionDistence = 0.0f;
  bool isDriftMission = false;
  // Checkpoints of the current checkpoint mission, in order.
  std::vector<engine::Ref<engine::Object>> allCheckPoints;
  engine::Ref<DirectionArrow> directionArrow;
  // The mission set up last: a row of the scene controller's table (null before the first).
  Missions* actvMission = nullptr;
  // Celebration camera and confetti after parking (both optional).
  engine::Ref<engine::Object> rotateCam;
  engine::Ref<engine::Object> vfxConfetti;
  // This vehicle's chase-camera distance and height.
  float TPSDistance = 0.0f;
  float TPSHeight = 0.0f;
  engine::Ref<engine::Object> camMainTrans;

  // Confetti copies live this long (game seconds); they rise this far above the car.
  static constexpr double kConfettiLifetime = 8.0;
  static constexpr float kConfettiHeight = 3.5f;
  // The stored distance follows the drive this often (game seconds).
  static constexpr float kDistanceSaveInterval = 2.0f;
  // Push given to a body the car hits: (contact - car + up) x this, for one physics step.
  static constexpr float kPushForce = 30.0f;

  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnDisabled() override;
  void OnTriggerEntered(physics::Collider& other) override;
  void OnTriggerStayed(physics::Collider& other) override;
  void OnTriggerLeft(physics::Collider& other) override;
  void OnCollision(const physics::Collision& collision) override;

  void VehicleCameraSet();
  // Adds this frame's distance to the trip and returns the trip in km.
  float DistanceIn_KM();
  // Stores the total distance (stored at creation + trip); the same value when called again.
  void CalculateTotalDistance();
  // Prepares `mission` for play (items, checkpoints, drift, countdown, start point).
  void SetupMission(Missions* mission);
  void SetupMission(Missions& mission) { SetupMission(&mission); }
  // Closes the current career mission as won.
  void ResetThingsForNextMission();
  // Shows or hides the checkpoints from `loopStartFrom` to the end.
  void GetCheckPoints(bool status, int loopStartFrom);
  // After a parking result: the celebration camera off, the main camera back in place.
  void COntinueNextMissionParking();

  // A career mission (kinds 0..5) has been set up and not won yet: counting contacts count.
  bool MissionRunning() const { return missionRunning_; }

  static void Describe(engine::TypeBuilder<CarController>& t);

private:
  // The part of SessionDistence already added to the stored total.
  float storedTrip_ = 0.0f;
  void DriftStep();
  void PassCheckpoint(engine::Object& checkpoint);
  void HitCrumbler();
  void CollectPickUp(engine::Object& pick);
  void ReachEndMarker(engine::Object& marker);
  void EnterParkingBay(engine::Object& bay);
  // What leaving a mission zone does: the statement goes and statements are no longer held.
  void LeaveZone();
  // The mission's items as they were authored: a new copy of them for every attempt, so smashed
  // boxes and a reached finish marker are back for a replay.
  engine::Object* FreshItems(Missions& mission);

  bool missionRunning_ = false;
  float distanceSaveTimer_ = 0.0f;
};
