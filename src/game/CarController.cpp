/*
 * Turns the car's movement and contacts into mission progress. SetupMission records the active
 * mission and prepares its items; trigger contacts are then routed by tag to handlers that count
 * towards the goal, and the one that reaches it calls ResetThingsForNextMission. Each frame also
 * extends the trip, stores it at intervals and scores drifting. missionRunning_ is the shared
 * gate: set-up opens it for countdown kinds, a win closes it, and checkpoint, box and end-marker
 * contacts count only while it is open.
 */
#include "game/CarController.h"

#include <string>

#include <glm/vec3.hpp>

#include "audio/SoundManager.h"
#include "game/Checkpoint.h"
#include "game/DirectionArrow.h"
#include "game/GameControllerCalls.h"
#include "game/MainCamera.h"
#include "game/MissionTypeSelect.h"
#include "game/Missions.h"
#include "game/ParkingMissionLink.h"
#include "game/TaxiMissionLink.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/ChaseCamera.h"
#include "platform/vehicle/DriveBehavior.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/GlobalValue.h"

namespace {

// A zone object without a MissionTypeSelect is ignored, so the tag alone does not select a
// mission.
void ReportZone(engine::Object& zone) {
  if (MissionTypeSelect* select = zone.GetComponent<MissionTypeSelect>())
    GameControllerCalls::SetCurrentMission(select->missionType, select->missionNo);
}

} // namespace

// The stored total is read here, before the first frame can add to it. textDis keeps that starting
// value, while totalDistanceCovered moves on with each save.
void CarController::OnCreated() {
  textDis = engine::Prefs::GetFloat(progress::GlobalValue::Dist, 0.0f);
  totalDistanceCovered = textDis;
  camMainTrans = MainCamera::Find(GetEngine());
}

// VehicleCameraSet needs only the two TPS values, but the drive and drift steps depend on the
// vehicleController found here; without one the trip stays at zero and no drift points are earned.
void CarController::OnStarted() {
  Total_Pick = progress::GlobalValue::TotalGems();
  directionArrow = GameControllerCalls::dirArrow();
  vehicleController = GetComponent<vehicle::VehicleController>();
  VehicleCameraSet();
}

void CarController::OnFrame() {
  // This must come before the save below, which stores SessionDistence as it stands.
  SessionDistence = DistanceIn_KM();
  // The stored total follows the drive every few seconds, so a game that is killed (what a
  // phone does to a game in the background) loses at most that much of it. Each save adds only
  // the part of the trip not stored yet, so no stretch is ever counted twice.
  distanceSaveTimer_ += static_cast<float>(engine::Time::DeltaTime());
  if (distanceSaveTimer_ >= kDistanceSaveInterval) {
    distanceSaveTimer_ = 0.0f;
    // A car that has not moved since the last save causes no write.
    if (SessionDistence != storedTrip_) CalculateTotalDistance();
  }
  if (isDriftMission) DriftStep();
}

// Stores the last stretch, which the interval in OnFrame has not reached yet.
void CarController::OnDisabled() { CalculateTotalDistance(); }

void CarController::VehicleCameraSet() {
  if (vehicle::ChaseCamera* cam = GameControllerCalls::vehicleCamera()) {
    cam->SetDistance(TPSDistance);
    cam->SetHeight(TPSHeight);
  }
}

// Speed in km/h times seconds is divided by 3600 to give km: 72 km/h held for 50 s sums to 3600,
// which is 1 km. Each call adds the current frame again, so call it once per frame.
float CarController::DistanceIn_KM() {
  if (vehicle::VehicleController* vc = vehicleController.Get())
    tempDistance += vc->Speed() * static_cast<float>(engine::Time::DeltaTime());
  return tempDistance / 60.0f / 60.0f;
}

void CarController::CalculateTotalDistance() {
  // Only the part of the trip not stored yet is added, to whatever the store holds: distance
  // stored by anyone else meanwhile is kept, not overwritten.
  const float unsaved = SessionDistence - storedTrip_;
  // Moving the mark up to the current trip makes a repeated call add zero. With a trip of 1.5 km
  // and 1.2 km already stored, 0.3 is added and the mark becomes 1.5.
  storedTrip_ = SessionDistence;
  totalDistanceCovered = engine::Prefs::AddFloat(progress::GlobalValue::Dist, unsaved);
}

// Runs each frame of a drift mission. The score display is refreshed first, so points earned in
// this frame appear in the next one.
void CarController::DriftStep() {
  if (!actvMission) return;
  GameControllerCalls::ShowDriftScore(driftScore, actvMission->driftPointsToEarn, true);
  // Points grow with time spent drifting, at a rate drawn anew each frame: a draw of 30 over a
  // 0.02 s frame adds 0.6.
  if (vehicle::VehicleController* vc = vehicleController.Get(); vc && vc->IsDrifting())
    driftScore += static_cast<float>(engine::Time::DeltaTime()) * static_cast<float>(engine::Random::Range(20, 40));
  if (driftScore >= static_cast<float>(actvMission->driftPointsToEarn)) {
    GameControllerCalls::ShowDriftScore(false);
    driftScore = 0.0f; // the hidden display always reads zero, with or without a controller
    ResetThingsForNextMission();
    // Clearing the flag stops OnFrame from calling this again until another drift mission is set
    // up.
    isDriftMission = false;
  }
}

// --- Contacts ------------------------------------------------------------------------------

void CarController::OnTriggerEntered(physics::Collider& other) {
  engine::Object& obj = other.GetObject();
  // Removal is queued rather than immediate, so a second contact with the same pick-up could
  // otherwise count it twice.
  if (obj.IsDestroyQueued()) return; // already collected in this step
  if (obj.CompareTag("checkPoint"))
    PassCheckpoint(obj);
  else if (obj.CompareTag("Crumbler"))
    HitCrumbler();
  else if (obj.CompareTag("pick"))
    CollectPickUp(obj);
  else if (obj.CompareTag("endDistence"))
    ReachEndMarker(obj);
  else if (obj.CompareTag("Parking"))
    EnterParkingBay(obj);
}

// The zone is reported for as long as the car stays in it, not just on entry, so the current
// mission is set again with each such event.
void CarController::OnTriggerStayed(physics::Collider& other) {
  engine::Object& obj = other.GetObject();
  if (obj.CompareTag("mission")) ReportZone(obj);
}

void CarController::OnTriggerLeft(physics::Collider& other) {
  if (other.GetObject().CompareTag("mission")) LeaveZone();
}

void CarController::LeaveZone() {
  GameControllerCalls::ShowMissionStatement("", false);
  GameControllerCalls::SetRemoveMissionStatement(false);
}

// Hurdle hits go to the parking controller, if there is one. Separately, a body that was hit is
// pushed away from the car and upwards: a contact 2 units ahead at the car's own height gives (0,
// 1, 2) x 30 = (0, 30, 60). The push is not normalised, so it grows with the contact's distance
// from the car's origin.
void CarController::OnCollision(const physics::Collision& collision) {
  if (collision.OtherTag() == "Hurdle" && ParkingMissionLink::ins) ParkingMissionLink::ins->CarCollisionWithHurdle();
  if (physics::RigidBody* body = collision.OtherBody()) {
    const glm::vec3 push = (collision.FirstContact().point - GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f)) * kPushForce;
    body->AddForce(push, physics::ForceMode::Force);
  }
}

// The counter doubles as the index of the next checkpoint. With three to pick, the first contact
// makes it 1 and shows entry 1 of the list; the third makes it 3, which is no longer below the
// goal, and the mission is won.
void CarController::PassCheckpoint(engine::Object& checkpoint) {
  if (!missionRunning_ || !actvMission) return;
  CheckPCounter += 1;
  GameControllerCalls::CPandDistenceShow(actvMission->checkPointsToPick, CheckPCounter);
  // The passed checkpoint is hidden so that it cannot be counted again.
  checkpoint.SetActive(false);
  if (CheckPCounter < actvMission->checkPointsToPick) {
    if (static_cast<std::size_t>(CheckPCounter) < allCheckPoints.size()) {
      engine::Object* next = allCheckPoints[static_cast<std::size_t>(CheckPCounter)].Get();
      if (DirectionArrow* arrow = directionArrow.Get()) arrow->destination = next;
      if (next) next->SetActive(true);
    }
  } else {
    ResetThingsForNextMission();
  }
  GameControllerCalls::CheckpointSfx();
}

// Counts a box towards the goal. The shown count is updated before the win test, because winning
// hides that display.
void CarController::HitCrumbler() {
  if (!missionRunning_ || !actvMission) return;
  countDistruction += 1;
  GameControllerCalls::CPandDistenceShow(actvMission->boxesToDistruct, countDistruction);
  if (countDistruction >= actvMission->boxesToDistruct) ResetThingsForNextMission();
}

void CarController::CollectPickUp(engine::Object& pick) {
  GetEngine().Destroy(&pick);
  // Counted in the store (it stops at the int limit rather than wrapping to a negative count).
  Total_Pick = engine::Prefs::AddInt(kPickUpsKey, 1);
  // The store's new total is copied to GlobalValue first, since the score shown next is read back
  // from there.
  progress::GlobalValue::SetTotalGems(Total_Pick);
  GameControllerCalls::showPickScore(progress::GlobalValue::TotalGems());
  GameControllerCalls::PickUpCarSfx();
}

void CarController::ReachEndMarker(engine::Object& marker) {
  marker.SetActive(false);
  // The marker has no count of its own: reaching it while a mission runs wins at once.
  if (missionRunning_ && actvMission) ResetThingsForNextMission();
}

void CarController::EnterParkingBay(engine::Object& bay) {
  // Hidden first, so the same bay does not report the car again.
  bay.SetActive(false);
  ParkingMissionLink* parking = ParkingMissionLink::ins;
  if (!parking) return;
  parking->Parked();
  if (engine::Object* cam = rotateCam.Get()) cam->SetActive(true);
  if (engine::Object* confetti = vfxConfetti.Get()) {
    const glm::vec3 at = GetTransform().Position() + glm::vec3(0.0f, kConfettiHeight, 0.0f);
    engine::Object* copy = GetEngine().Copy(*confetti, at, confetti->GetTransform().Rotation());
    // A copy of an inactive confetti object starts inactive too, so it is switched on here.
    if (copy && !copy->ActiveSelf()) copy->SetActive(true);
    if (SoundManager* sm = SoundManager::Ins()) sm->PlaySoundFX("Confetti");
    GetEngine().Destroy(copy, kConfettiLifetime);
  }
}

// --- Missions ------------------------------------------------------------------------------

void CarController::SetupMission(Missions* mission) {
  actvMission = mission;
  if (!mission) return;
  engine::Object* items = mission->missionItems.Get();
  switch (mission->missionType) {
  case MissionType::parking:
    missionRunning_ = false;
    if (ParkingMissionLink::ins) ParkingMissionLink::ins->InitLevel();
    break;
  case MissionType::taxi:
    missionRunning_ = false;
    if (TaxiMissionLink::ins) TaxiMissionLink::ins->PreLevelStart();
    if (items) items->SetActive(true);
    break;
  default: {
    items = FreshItems(*mission);
    if (items) items->SetActive(true);
    if (mission->missionType == MissionType::checkPoints || mission->missionType == MissionType::stunts) {
      std::vector<Checkpoint*> found;
      if (items) found = items->GetComponentsInChildren<Checkpoint>(true);
      // The goal is taken from the checkpoints really present, so it matches the list built below.
      mission->checkPointsToPick = static_cast<int>(found.size());
      GameControllerCalls::CPandDistenceShow(mission->checkPointsToPick, CheckPCounter);
      if (!found.empty()) {
        allCheckPoints.clear();
        for (Checkpoint* cp : found) allCheckPoints.emplace_back(&cp->GetObject());
        if (DirectionArrow* arrow = directionArrow.Get()) {
          arrow->GetObject().SetActive(true);
          arrow->destination = allCheckPoints.front();
        }
        // Order matters: all are shown first, then all but the first are hidden, leaving one
        // visible. PassCheckpoint reveals the rest one by one.
        GetCheckPoints(true, 0);
        GetCheckPoints(false, 1);
      }
    } else if (mission->missionType == MissionType::earnWithDrift) {
      isDriftMission = true;
      GameControllerCalls::ChangeDriveBehavior(static_cast<int>(vehicle::DriveBehavior::Drift));
    }
    missionRunning_ = IsCountdownKind(mission->missionType);
    GameControllerCalls::ShowTimer(mission->givenTime, true);
    break;
  }
  }
  // Done last and for each kind of mission; without a start point the car stays where it is.
  if (engine::Object* start = mission->startpos.Get()) {
    engine::Transform& t = GetTransform();
    t.SetPosition(start->GetTransform().Position());
    t.SetRotation(start->GetTransform().Rotation());
  }
}

void CarController::ResetThingsForNextMission() {
  // One win per attempt: a contact that arrives after the win (a box rolling into the frozen
  // car) must not close the mission again.
  missionRunning_ = false;
  if (engine::Object* cam = rotateCam.Get()) cam->SetActive(false);
  GameControllerCalls::ShowTimer(0, false);
  GameControllerCalls::MissionCompleteShow(true, 1.0f);
  if (Missions* m = actvMission) {
    m->successCounter += 1;
    m->givenTime -= m->reduceTime_ForNextMission;
    // Looks one win ahead: with 60 s given, 10 s cut per win and a minimum of 40 s, the first win
    // leaves 50, and 50 - 10 reaches the minimum, so the mission retires now.
    if (m->givenTime - m->reduceTime_ForNextMission <= m->minimumtime_ForMission) {
      if (engine::Object* zone = m->missionZone.Get())
        for (physics::Collider* c : zone->GetComponents<physics::Collider>())
          if (c->IsTrigger()) c->SetEnabled(false);
      m->minimumTimeReached = true;
      // The car may stand in that zone when the zones come back (the after-mission point lies
      // in it); a trigger switched off sends no leave event, so retiring counts as leaving:
      // otherwise the hold on statements would stay and the next zone would show nothing.
      LeaveZone();
    }
  }
  CheckPCounter = 0;
  GameControllerCalls::CPandDistenceShow(false);
  GameControllerCalls::SetStartTimer(false);
  GameControllerCalls::ShowTimer(false);
  if (actvMission) actvMission->isCompletedOnce = true;
}

// The first call makes the authored items the pattern and hides them. Later calls find the
// previous attempt's copy in missionItems, remove it and copy the pattern again. The copy is
// recorded in missionItems but not activated; SetupMission does that.
engine::Object* CarController::FreshItems(Missions& mission) {
  engine::Object* items = mission.missionItems.Get();
  if (!items) return nullptr;
  // The scene's own items stay hidden as the pattern; every attempt plays a copy of them.
  if (!mission.itemsTemplate) {
    mission.itemsTemplate = items;
    items->SetActive(false);
  }
  engine::Object* pattern = mission.itemsTemplate.Get();
  // With the pattern gone, the current items are played as they are.
  if (!pattern) return items;
  if (items != pattern) {
    // Hidden at once, because Destroy may leave the object in place until later in the step.
    items->SetActive(false);
    GetEngine().Destroy(items);
  }
  engine::Object* copy = GetEngine().Copy(*pattern, pattern->GetTransform().Parent());
  if (!copy) return nullptr;
  mission.missionItems = copy;
  return copy;
}

void CarController::GetCheckPoints(bool status, int loopStartFrom) {
  // A negative start counts as 0, and a start past the end does nothing, as with
  // GetCheckPoints(false, 1) on a single checkpoint.
  for (std::size_t i = static_cast<std::size_t>(loopStartFrom < 0 ? 0 : loopStartFrom); i < allCheckPoints.size(); ++i)
    if (engine::Object* cp = allCheckPoints[i].Get()) cp->SetActive(status);
}

void CarController::COntinueNextMissionParking() {
  engine::Object* cam = rotateCam.Get();
  // Without a celebration camera the main camera is left untouched.
  if (!cam) return;
  cam->SetActive(false);
  if (engine::Object* main = camMainTrans.Get()) {
    // Zero position and identity rotation (glm takes w first) put the camera exactly on its
    // parent.
    main->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    main->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

void CarController::Describe(engine::TypeBuilder<CarController>& t) {
  t.Field("vehicleController", &CarController::vehicleController)
      .Field("CheckPCounter", &CarController::CheckPCounter)
      .Field("countDistruction", &CarController::countDistruction)
      .Field("driftScore", &CarController::driftScore)
      .Field("Total_Pick", &CarController::Total_Pick)
      .Field("textDis", &CarController::textDis)
      .Field("totalDistanceCovered", &CarController::totalDistanceCovered)
      .Field("tempDistance", &CarController::tempDistance)
      .Field("SessionDistence", &CarController::SessionDistence)
      .Field("isDriftMission", &CarController::isDriftMission)
      .Field("allCheckPoints", &CarController::allCheckPoints)
      .Field("directionArrow", &CarController::directionArrow)
      .Field("rotateCam", &CarController::rotateCam)
      .Field("vfxConfetti", &CarController::vfxConfetti)
      .Field("TPSDistance", &CarController::TPSDistance)
      .Field("TPSHeight", &CarController::TPSHeight)
      .Field("camMainTrans", &CarController::camMainTrans);
  // These methods can be reached by name, so the spelling in each string, capitals included, is
  // part of the contract.
  t.Method("VehicleCameraSet", &CarController::VehicleCameraSet)
      .Method("CalculateTotalDistance", &CarController::CalculateTotalDistance)
      .Method("ResetThingsForNextMission", &CarController::ResetThingsForNextMission)
      .Method("COntinueNextMissionParking", &CarController::COntinueNextMissionParking);
}
