/*
 * Drives the car through a plan as a state machine. Begin checks the plan, gives the car an input
 * source and sets the first phase; Step then runs once per frame, advances the clocks and moves
 * phase_ on. A mission goes from its zone through accepting and playing to the result and a short
 * pause, after which FinishMission starts the next queue entry or ends the plan. The pilot, the
 * parking driver and the drift driver take turns as the car's input source, and Drive and
 * FinishMission hand it back to the pilot.
 */
#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "app/AutoplayDrift.h"
#include "app/AutoplayParking.h"
#include "app/PlayerTap.h"
#include "app/ScriptTarget.h"
#include "game/CarController.h"
#include "game/DirectionArrow.h"
#include "game/GameController.h"
#include "modes/ParkingMissionController.h"
#include "modes/TaxiMissionController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/traffic/City.h"
#include "platform/traffic/TrafficSimulation.h"
#include "platform/ui/Control.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/Widget.h"
#include "platform/autopilot/Autopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"

namespace {

// Every mission kind, by MissionType value.
constexpr const char* kKinds[] = {"checkPoints", "crossDistence", "highJump", "stunts", "earnWithDrift", "destruction", "taxi", "parking"};
constexpr int kKindCount = static_cast<int>(sizeof kKinds / sizeof kKinds[0]);
constexpr double kStatementPatience = 2.0; // seconds standing in a zone without its statement
constexpr double kPlayLimitSlack = 30.0;   // a mission still running this long past its limit is stuck
constexpr float kReachRadius = 6.0f;       // metres: "next to" an object a Reach plan drives to

// The index is compared with MissionType values, so kKinds has to keep the enum's order: "taxi"
// gives 6. A plan that is no single kind, such as "cruise" or "missions", gives -1.
int KindOf(const std::string& plan) {
  for (int i = 0; i < kKindCount; ++i)
    if (plan == kKinds[i]) return i;
  return -1;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", s);
  return buf;
}

// Null counts as not shown, so the result of Get() on an unset reference can be passed straight
// in.
bool Shown(const engine::Object* o) { return o && o->ActiveInHierarchy(); }

// Seconds a mission without a countdown may take before the driver gives up on it.
constexpr double kTaxiPatience = 900.0;
constexpr double kParkingPatience = 240.0;
// A taxi stop the car has stood at this long without it being reported is driven to again.
constexpr double kStopPatience = 5.0;
// Seconds the driver waits at a pick-up for the passenger to take the seat.
constexpr double kBoardingWait = 1.5;

// Where the driver's stop sits in the mission kind's rules: a countdown kind has started once
// the countdown runs (drift: once the drift display is up); taxi once the first stop is
// chosen; parking once the level stands.
bool MissionStarted(const GameController& gc, const Missions& m) {
  switch (m.missionType) {
  // Nothing is tested for drift, so the Accepting phase moves on to playing at its first step.
  case MissionType::earnWithDrift: return true;
  case MissionType::taxi: {
    const TaxiMissionController* taxi = TaxiMissionController::ins();
    return taxi && taxi->dirArrow && taxi->dirArrow->destination;
  }
  case MissionType::parking: {
    const ParkingMissionController* parking = ParkingMissionController::ins();
    return parking && parking->_currentLevel;
  }
  default: return gc.startTimer;
  }
}

} // namespace

Autoplay::Autoplay(engine::Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

// The car may hold its input source longer than this object lives, so the driver is taken off it
// here.
Autoplay::~Autoplay() { Stop(); }

// Names of scene objects are not covered: Begin looks up a plan refused here as a shown object.
bool Autoplay::KnownPlan(const std::string& plan) {
  return plan == "cruise" || plan == "missions" || plan == "mission" || KindOf(plan) >= 0;
}

GameController* Autoplay::Controller() const { return GameController::ins(); }

// Looked up afresh on each call instead of being kept, so a null result tells the caller that the
// scene or its car is gone.
vehicle::VehicleController* Autoplay::Car() const {
  GameController* gc = Controller();
  return gc ? gc->vehicleController.Get() : nullptr;
}

void Autoplay::Print(const std::string& line) { out_ << "autoplay " << Seconds(gameSeconds_) << ": " << line << '\n'; }

// The payout is the balance now minus the one noted at acceptance: 500 then and 650 now prints
// "coins +150". It therefore has to run after the coins have moved.
void Autoplay::ReportResult(bool won, const std::string& what, const std::string& wonSuffix) {
  const int paid = progress::PlayerData::GetCurrency() - coinsAtAccept_;
  const double took = gameSeconds_ - missionStart_;
  if (won) {
    ++wins_;
    winTimes_.push_back(took);
    Print("won " + what + " in " + Seconds(took) + wonSuffix);
  } else {
    ++losses_;
    Print("failed " + what + " after " + Seconds(took) + " s");
  }
  Print("coins +" + std::to_string(paid) + ", balance " + std::to_string(progress::PlayerData::GetCurrency()));
}

// Each refusal returns before SetInputSource is reached, so a false result leaves the car with the
// input it had, although plan_ and queue_ may already have changed.
bool Autoplay::Begin(const std::string& plan, double seconds, std::string& why) {
  GameController* gc = Controller();
  engine::Object* reach = nullptr;
  // Plan words are tested first, so they win over a scene object of the same name.
  if (!KnownPlan(plan)) {
    std::string notFound;
    reach = gc ? ScriptTarget::Shown(engine_, plan, notFound) : nullptr;
    if (!reach) {
      why = "unknown plan \"" + plan +
            "\" (cruise, missions, checkPoints, crossDistence, highJump, stunts, earnWithDrift, destruction, taxi, parking, or a shown object to reach)";
      return false;
    }
  }
  if (!gc || !Car()) {
    why = "no game scene with a car to drive";
    return false;
  }
  if (plan == "mission") {
    // The mission the player has accepted: play it until its result shows, and leave the
    // result panel to the player.
    Missions* running = gc->trigMission;
    const bool started = running && MissionStarted(*gc, *running);
    if (!started) {
      why = "no career mission is running (accept one first)";
      return false;
    }
    plan_ = plan;
    // The subtraction gives the row only because trigMission points into gc->missions; the third
    // row gives 2. That row becomes the one queue entry.
    queue_.assign(1, static_cast<int>(running - gc->missions.data()));
    current_ = 0;
    untilResult_ = true;
    pilot_ = std::make_shared<autopilot::Autopilot>(traffic::City::Find(engine_));
    Car()->SetInputSource(pilot_);
    // The accept button was pressed by the player, not in the ToZone phase, so the balance has to
    // be noted here.
    coinsAtAccept_ = progress::PlayerData::GetCurrency();
    BeginPlaying(*running);
    return true;
  }
  if (reach) {
    plan_ = plan;
    reach_ = reach;
    pilot_ = std::make_shared<autopilot::Autopilot>(traffic::City::Find(engine_));
    Car()->SetInputSource(pilot_);
    phase_ = Phase::Reach;
    Drive(reach->GetTransform().Position());
    return true;
  }
  plan_ = plan;
  // A duration of zero or less means 60 seconds.
  cruiseSeconds_ = seconds > 0 ? seconds : 60;
  queue_.clear();
  if (plan == "parking" && gc->CurrentMode() == Mode::Parking) {
    // Parking mode: the level the scene started with, into its bay.
    if (!ParkingMissionController::ins() || !ParkingMissionController::ins()->_currentLevel) {
      why = "the parking mode has no level to play";
      return false;
    }
    parkingMode_ = true;
    pilot_ = std::make_shared<autopilot::Autopilot>(traffic::City::Find(engine_));
    Car()->SetInputSource(pilot_);
    coinsAtAccept_ = progress::PlayerData::GetCurrency();
    phase_ = Phase::Playing;
    phaseTime_ = 0;
    missionStart_ = gameSeconds_;
    Print("parking level " + std::to_string(ParkingMissionController::ins()->_levelIndex));
    StartParking();
    return true;
  }
  const int kind = KindOf(plan);
  for (std::size_t i = 0; i < gc->missions.size(); ++i) {
    const int t = static_cast<int>(gc->missions[i].missionType);
    // StartMission reads the zone's position without testing it, so a row lacking a zone must not
    // enter the queue. Types past the end of kKinds are left out as well.
    if (t >= kKindCount || gc->missions[i].minimumTimeReached || !gc->missions[i].missionZone) continue;
    if (plan == "missions" || t == kind) queue_.push_back(static_cast<int>(i));
    // A single kind stops at its first fitting row. For "missions" kind is -1 and the scan runs
    // on: with rows of types 6, 2 and 6, "taxi" queues row 0 while "missions" queues rows 0, 1 and
    // 2.
    if (t == kind) break;
  }
  if (plan != "cruise" && queue_.empty()) {
    why = "the scene has no open mission for \"" + plan + "\"";
    return false;
  }
  pilot_ = std::make_shared<autopilot::Autopilot>(traffic::City::Find(engine_));
  Car()->SetInputSource(pilot_);
  wins_ = losses_ = 0;
  winTimes_.clear();
  if (plan == "cruise") {
    phase_ = Phase::Cruise;
    NextCruiseTarget();
  } else {
    StartMission(0);
  }
  return true;
}

// Works without a car or a pilot too. pilot_ is empty afterwards, which is why the other methods
// test it before use, and Step only repeats its closing verdict.
void Autoplay::Stop() {
  if (vehicle::VehicleController* car = Car()) car->SetInputSource(nullptr);
  pilot_.reset();
  parker_.reset();
  phase_ = Phase::Finished;
}

// New road targets go through here so that the pilot gets the car along with the target. If the
// drift or parking driver had the car, the pilot is put back; otherwise the input source is left
// as it is.
void Autoplay::Drive(const glm::vec3& target) {
  target_ = target;
  if (pilot_) pilot_->SetTarget(target);
  if (drifting_ || parker_) {
    drifting_ = false;
    parker_.reset();
    if (vehicle::VehicleController* car = Car()) car->SetInputSource(pilot_);
  }
}

// Without a level or a car this returns quietly and parker_ stays empty. The playing steps test
// for that and call again on a later frame.
void Autoplay::StartParking() {
  ParkingMissionController* parking = ParkingMissionController::ins();
  engine::Object* level = parking ? parking->_currentLevel.Get() : nullptr;
  vehicle::VehicleController* car = Car();
  if (!level || !car) return;
  // The level's drive line: its points named driveLine0, driveLine1, ... in order.
  std::vector<glm::vec3> points;
  // The numbering must start at 0 and have no gap: with driveLine0, driveLine1 and driveLine3 the
  // search ends at 2, and the last point is not used.
  for (int i = 0;; ++i) {
    engine::Transform* p = level->GetTransform().Find("driveLine" + std::to_string(i));
    if (!p) break;
    points.push_back(p->Position());
  }
  // Without a drive line, the level's children tagged "Parking" serve as points. If there are none
  // of those either, the parking driver gets an empty list.
  if (points.empty())
    for (engine::Transform* c : level->GetTransform().Children())
      if (c->GetObject().CompareTag("Parking")) points.push_back(c->Position());
  // The pilot is halted but kept, because the car goes back to it when the parking is over.
  if (pilot_) pilot_->Stop();
  parker_ = std::make_shared<AutoplayParking>(points);
  car->SetInputSource(parker_);
}

// The reason for a failed tap is dropped; callers see only false.
bool Autoplay::Tap(const std::string& path) {
  std::string why;
  return PlayerTap::Tap(engine_, path, why);
}

// queueIndex counts within queue_, whose entries are rows of gc->missions: with a queue of 2 and
// 5, index 1 plays row 5. Traffic avoidance is switched on again because BeginPlaying turned it
// off for the mission before.
void Autoplay::StartMission(std::size_t queueIndex) {
  current_ = queueIndex;
  GameController* gc = Controller();
  const Missions& m = gc->missions[static_cast<std::size_t>(queue_[current_])];
  phase_ = Phase::ToZone;
  phaseTime_ = 0;
  if (pilot_) pilot_->avoidTraffic = true;
  Drive(m.missionZone->GetTransform().Position());
}

void Autoplay::BeginPlaying(const Missions& m) {
  phase_ = Phase::Playing;
  phaseTime_ = 0;
  missionStart_ = gameSeconds_;
  limit_ = m.savedTimeForMissionFail;
  // Without a countdown, a fixed patience stands in for the limit. Step adds its slack of 30, so a
  // taxi mission is given up after 930 seconds and a parking mission after 270.
  if (m.missionType == MissionType::taxi) limit_ = static_cast<int>(kTaxiPatience);
  if (m.missionType == MissionType::parking) limit_ = static_cast<int>(kParkingPatience);
  // Has to be cleared before PlayStep runs: with a destination left from the mission before, the
  // distance, jump and destruction kinds would not choose a target.
  lastDestination_ = nullptr;
  stopWait_ = 0;
  if (pilot_) pilot_->avoidTraffic = false; // the props of a mission are there to be hit
  PlayStep();
}

void Autoplay::NextCruiseTarget() {
  traffic::City* city = traffic::City::Find(engine_);
  vehicle::VehicleController* car = Car();
  if (!city || !city->Ready() || !car) return;
  const auto& crossings = city->Graph().Intersections();
  if (crossings.empty()) return;
  const glm::vec3 at = car->GetTransform().Position();
  // A crossing a few blocks away, then on to the next.
  for (int tries = 0; tries < 20; ++tries) {
    const auto& c = crossings[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(crossings.size())))];
    const float d = glm::length(glm::vec3(c.position.x - at.x, 0, c.position.z - at.z));
    // The distance is measured flat, without height. A crossing between 150 and 450 away is taken
    // at once; the twentieth draw is taken at any distance, so a small map still yields a target
    // and the loop ends.
    if ((d > 150 && d < 450) || tries == 19) {
      Drive(c.position);
      ++cruiseLegs_;
      return;
    }
  }
}

// Call it once per frame, since each call adds the frame's time to the clocks. Conditions that end
// any plan, a missing scene or an empty tank, are handled before the phases, so the code below
// them can rely on gc and car.
Autoplay::Outcome Autoplay::Step() {
  if (phase_ == Phase::Finished) return plan_ == "cruise" || losses_ == 0 ? Outcome::Done : Outcome::Lost;
  const double dt = engine::Time::DeltaTime();
  gameSeconds_ += dt;
  phaseTime_ += dt;
  GameController* gc = Controller();
  vehicle::VehicleController* car = Car();
  if (!gc || !car) {
    Print("the game scene is gone");
    phase_ = Phase::Finished;
    return Outcome::Lost;
  }
  maxSpeed_ = std::max(maxSpeed_, car->Speed());
  if (traffic::TrafficSimulation* t = gc->trafficComponent.Get()) maxTraffic_ = std::max(maxTraffic_, t->LiveCars());
  // An empty tank stops game time until the player leaves the scene: the plan ends here, with
  // what it has done so far.
  if (gc->isRefilling) {
    Print("the tank is empty after " + Seconds(gameSeconds_) + " s");
    Stop();
    phase_ = Phase::Finished;
    // An empty tank is not counted as a loss itself: after two wins and no loss the answer is
    // still Done.
    return plan_ == "cruise" || losses_ == 0 ? Outcome::Done : Outcome::Lost;
  }

  // The vehicle offer that follows every few mission ends: the driver says "later", as a player
  // who only wants to drive on would.
  if (gc->pnlOffer && gc->pnlOffer->ActiveInHierarchy() && Tap("pnlOffer/btnOfferLater"))
    Print("vehicle offer: later");

  if (phase_ == Phase::Reach) {
    // Asked for again on every frame, because the object may vanish during the drive.
    engine::Object* goal = reach_.Get();
    if (!goal) {
      Print("the object to reach is gone");
      phase_ = Phase::Finished;
      return Outcome::Lost;
    }
    glm::vec3 d = goal->GetTransform().Position() - car->GetTransform().Position();
    // Height is left out, so a goal above or below the road counts by its ground distance. Under 6
    // metres is near; between 6 and 18 it is near only once the pilot has arrived, so at 12 metres
    // a car still under way drives on.
    d.y = 0;
    // Stopped next to it, or as close as the roads go (the driver brakes to a halt there).
    const bool near = glm::length(d) < kReachRadius || (pilot_ && pilot_->Arrived() && glm::length(d) < 3 * kReachRadius);
    if (near && car->Speed() < 2.0f) {
      Print("reached " + plan_);
      Stop();
      return Outcome::Done;
    }
    return Outcome::Playing;
  }

  if (phase_ == Phase::Cruise) {
    if (gameSeconds_ >= cruiseSeconds_) {
      Print("cruised " + Seconds(gameSeconds_) + " s");
      phase_ = Phase::Finished;
      return Outcome::Done;
    }
    if (pilot_ && pilot_->Arrived()) NextCruiseTarget();
    return Outcome::Playing;
  }

  // Has to come before queue_ is indexed below, because the queue is empty in this mode.
  if (parkingMode_) return ParkingModeStep();

  Missions& m = gc->missions[static_cast<std::size_t>(queue_[current_])];
  const int type = static_cast<int>(m.missionType);
  // A type outside the table is named by its number instead of being used as an index: 9 becomes
  // "mission 9".
  const std::string kind = type >= 0 && type < kKindCount ? kKinds[type] : "mission " + std::to_string(type);
  switch (phase_) {
  case Phase::ToZone: {
    // In the zone: the statement of this mission shows, and the accept button takes it.
    const bool statement = Shown(gc->missionPanel.Get()) && gc->trigMission == &m;
    if (statement) {
      // Read before the tap, so that the payout shows up later as a change from this balance.
      coinsAtAccept_ = progress::PlayerData::GetCurrency();
      if (Tap("missionPanel/btnAcceptMission")) {
        phase_ = Phase::Accepting;
        phaseTime_ = 0;
      }
    } else if (pilot_ && pilot_->Arrived() && phaseTime_ > kStatementPatience) {
      // Standing in a zone entered straight after a mission shows nothing until the car has
      // left a zone: out and back in.
      const glm::vec3 here = car->GetTransform().Position();
      const glm::vec3 zone = m.missionZone->GetTransform().Position();
      // Within 8 metres of the zone the target is set 30 metres beyond it in the car's heading,
      // which takes the car out. At the next arrival the car is farther off, so the other branch
      // brings it back in.
      if (glm::length(here - zone) < 8.0f) Drive(zone + car->GetTransform().Forward() * 30.0f);
      else Drive(zone);
      // Restarts the 2 second wait, so the new target is not replaced on the next frame even if
      // the pilot still reports the old arrival.
      phaseTime_ = 0;
    }
    break;
  }
  case Phase::Accepting:
    if (MissionStarted(*gc, m)) {
      const bool untimed = !IsCountdownKind(m.missionType);
      Print("accepted " + kind + " (mission " + std::to_string(queue_[current_]) +
            (untimed ? ", no time limit)" : ", limit " + std::to_string(m.savedTimeForMissionFail) + " s)"));
      BeginPlaying(m);
    } else if (phaseTime_ > 2.0) {
      Print("the mission did not start after accepting");
      return FinishMission(false);
    }
    break;
  case Phase::Playing:
    // A cleared trigMission ends the playing too, even with neither canvas up; the Result phase
    // then waits up to 15 seconds for one.
    if (Shown(gc->LevelUpCanvas.Get()) || Shown(gc->LevelFailCanvas.Get()) || !gc->trigMission) {
      phase_ = Phase::Result;
      phaseTime_ = 0;
      if (pilot_) pilot_->Stop();
      break;
    }
    if (gameSeconds_ - missionStart_ > limit_ + kPlayLimitSlack) {
      Print("the mission neither ended nor failed");
      return FinishMission(false);
    }
    PlayStep();
    break;
  case Phase::Result: {
    // The result has paid once the coins have moved; then continue.
    const bool won = Shown(gc->LevelUpCanvas.Get());
    const bool lost = Shown(gc->LevelFailCanvas.Get());
    // The canvas alone is not enough, as the payout would be printed as 0. With 500 at acceptance,
    // a balance of 500 keeps waiting and 650 goes on.
    if ((won || lost) && progress::PlayerData::GetCurrency() != coinsAtAccept_) {
      const bool untimed = !IsCountdownKind(m.missionType);
      ReportResult(won, kind, untimed ? " s" : " s (limit " + std::to_string(limit_) + " s)");
      if (untilResult_) {
        Stop();
        // The verdict is returned here directly, because Stop has set the phase to Finished and
        // later calls of Step can no longer answer Won.
        return won ? Outcome::Won : Outcome::Lost;
      }
      if (Tap(won ? "LevelUpCanvas/btnContinue" : "LevelFailCanvas/btnContinueFail")) {
        phase_ = Phase::AfterResult;
        phaseTime_ = 0;
      }
    } else if (phaseTime_ > 15.0) {
      Print("no result shown");
      return FinishMission(false);
    }
    break;
  }
  case Phase::AfterResult:
    // losses_ counts over the whole plan, so a single failed mission makes this false and the rest
    // of the queue is not played.
    if (phaseTime_ > 0.6) return FinishMission(losses_ == 0);
    break;
  default:
    break;
  }
  return Outcome::Playing;
}

// Runs on each playing frame but sets a target only when the goal changes: lastDestination_
// remembers the goal the pilot already has. Callers must have made sure that the controller and
// the car exist.
void Autoplay::PlayStep() {
  GameController* gc = Controller();
  vehicle::VehicleController* car = Car();
  Missions& m = gc->missions[static_cast<std::size_t>(queue_[current_])];
  engine::Object* items = m.missionItems.Get();
  switch (m.missionType) {
  case MissionType::checkPoints:
  case MissionType::stunts: {
    // Where the arrow points.
    DirectionArrow* arrow = gc->dirArrow.Get();
    engine::Object* next = arrow ? arrow->destination.Get() : nullptr;
    if (next && next != lastDestination_) {
      lastDestination_ = next;
      Drive(next->GetTransform().Position());
    }
    break;
  }
  case MissionType::crossDistence:
  case MissionType::highJump:
    if (!lastDestination_ && items)
      for (engine::Transform* c : items->GetTransform().Children())
        if (c->GetObject().CompareTag("endDistence")) {
          // The loop does not stop at a match, so of several tagged children the last one becomes
          // the target.
          lastDestination_ = &c->GetObject();
          Drive(c->Position());
        }
    break;
  case MissionType::destruction:
    if (!lastDestination_ && items) {
      // Through the pile to its far end.
      const glm::vec3 from = car->GetTransform().Position();
      float best = -1;
      for (engine::Transform* c : items->GetTransform().Children()) {
        const float d = glm::length(c->Position() - from);
        // best starts at -1 so that even a child at distance 0 is accepted. Of children 10, 35 and
        // 20 away, the one at 35 is kept.
        if (d > best) {
          best = d;
          lastDestination_ = &c->GetObject();
        }
      }
      if (lastDestination_) {
        const glm::vec3 end = lastDestination_->GetTransform().Position();
        // Aims 6 metres past the farthest child, in the flat direction from the car, so that the
        // car does not halt in front of it. Driving along x from 0 to a child at 40, the target is
        // 46.
        Drive(end + glm::normalize(glm::vec3(end.x - from.x, 0, end.z - from.z)) * 6.0f);
      }
    }
    break;
  case MissionType::taxi:
    TaxiStep();
    break;
  case MissionType::parking:
    if (!parker_) StartParking();
    break;
  case MissionType::earnWithDrift:
    // The car gets the only reference to the drift driver, so this flag is what tells Drive and
    // FinishMission to put the pilot back. It also keeps a new driver from being made on each
    // frame.
    if (!drifting_) {
      drifting_ = true;
      if (pilot_) pilot_->Stop();
      car->SetInputSource(std::make_shared<AutoplayDrift>());
    }
    break;
  default:
    break;
  }
}

void Autoplay::TaxiStep() {
  // Where the arrow points: the passenger's pick-up zone, then the drop-off zone. The car stops
  // in the zone until the stop is reported (the zone hides and the arrow moves on); after a
  // pick-up it gives the passenger the moment it takes to get in.
  GameController* gc = Controller();
  DirectionArrow* arrow = gc ? gc->dirArrow.Get() : nullptr;
  // A hidden arrow counts as no destination, so hiding it is a change as well and closes the
  // current stop.
  engine::Object* next = arrow && Shown(&arrow->GetObject()) ? arrow->destination.Get() : nullptr;
  const double dt = engine::Time::DeltaTime();
  if (next != lastDestination_) {
    const TaxiMissionController* taxi = TaxiMissionController::ins();
    const engine::Object* npc = taxi ? taxi->npcPassenger.Get() : nullptr;
    // The passenger counts as still boarding while active and without a parent. Starting from 0
    // with steps of 0.5 seconds, three calls are held back here and the fourth moves on, even if
    // the passenger has not been seated.
    const bool boarding = lastDestination_ && lastDestination_->CompareTag("Pick") && npc && npc->ActiveSelf() && !npc->Parent();
    if (boarding && stopWait_ < kBoardingWait) {
      stopWait_ += dt;
      return;
    }
    if (lastDestination_ && lastDestination_->CompareTag("Pick")) Print("passenger picked up");
    if (lastDestination_ && lastDestination_->CompareTag("Drop")) Print("passenger dropped off");
    lastDestination_ = next;
    stopWait_ = 0;
    if (next) Drive(next->GetTransform().Position());
    return;
  }
  // Stopped by the zone for a while and nothing reported: drive to it again.
  if (next && pilot_ && pilot_->Arrived()) {
    stopWait_ += dt;
    if (stopWait_ > kStopPatience) {
      stopWait_ = 0;
      Drive(next->GetTransform().Position());
    }
  }
}

// Goes through Playing, Result and AfterResult for the one level, without a zone, an accept button
// or a queue. The patience applies without slack here: 240 seconds.
Autoplay::Outcome Autoplay::ParkingModeStep() {
  GameController* gc = Controller();
  const bool won = Shown(gc->LevelUpCanvas.Get());
  const bool lost = Shown(gc->LevelFailCanvas.Get());
  switch (phase_) {
  case Phase::Playing:
    if (won || lost) {
      phase_ = Phase::Result;
      phaseTime_ = 0;
    } else if (gameSeconds_ - missionStart_ > kParkingPatience) {
      Print("the parking level neither ended nor failed");
      phase_ = Phase::Finished;
      ++losses_;
      return Outcome::Lost;
    } else if (!parker_) {
      StartParking();
    }
    break;
  case Phase::Result:
    if ((won || lost) && progress::PlayerData::GetCurrency() != coinsAtAccept_) {
      ReportResult(won, "parking", " s");
      if (Tap(won ? "LevelUpCanvas/btnContinue" : "LevelFailCanvas/btnContinueFail")) {
        phase_ = Phase::AfterResult;
        phaseTime_ = 0;
      }
    } else if (phaseTime_ > 15.0) {
      Print("no result shown");
      phase_ = Phase::Finished;
      ++losses_;
      return Outcome::Lost;
    }
    break;
  case Phase::AfterResult:
    if (phaseTime_ > 0.6) {
      phase_ = Phase::Finished;
      parker_.reset();
      // The car is left with the halted pilot, not with the player's input; Stop gives it back.
      if (vehicle::VehicleController* car = Car()) car->SetInputSource(pilot_);
      if (pilot_) pilot_->Stop();
      return losses_ == 0 ? Outcome::Won : Outcome::Lost;
    }
    break;
  default:
    break;
  }
  return Outcome::Playing;
}

// The drift or parking driver is dropped first, so a plan that ends here also leaves the car with
// the halted pilot. With three entries and current_ at 1, a win starts entry 2; a win at 2, or a
// loss at any entry, ends the plan.
Autoplay::Outcome Autoplay::FinishMission(bool won) {
  if (drifting_ || parker_) {
    drifting_ = false;
    parker_.reset();
    if (vehicle::VehicleController* car = Car()) car->SetInputSource(pilot_);
  }
  if (won && current_ + 1 < queue_.size()) {
    StartMission(current_ + 1);
    return Outcome::Playing;
  }
  phase_ = Phase::Finished;
  if (pilot_) pilot_->Stop();
  return won ? Outcome::Won : Outcome::Lost;
}

// One loss outweighs any number of wins: four won and one failed gives "lost".
std::string Autoplay::Result() const {
  if (plan_ == "cruise" || (wins_ == 0 && losses_ == 0)) return "none";
  return losses_ == 0 ? "won" : "lost";
}

std::string Autoplay::Summary() {
  if (GameController* gc = Controller())
    if (CarController* sensor = gc->_carController.Get()) sensor->CalculateTotalDistance();
  nlohmann::json j;
  j["plan"] = plan_;
  j["result"] = Result();
  j["coins"] = progress::PlayerData::GetCurrency();
  // Has to be read after CalculateTotalDistance has run, or the latest stretch would be missing.
  // Rounded to three decimals: 1.23456 becomes 1.235.
  j["distanceKm"] = std::round(engine::Prefs::GetFloat(progress::GlobalValue::Dist, 0.0f) * 1000.0) / 1000.0;
  j["gameSeconds"] = std::round(gameSeconds_ * 10.0) / 10.0;
  j["maxSpeedKmh"] = std::round(maxSpeed_ * 10.0) / 10.0;
  j["trafficCars"] = maxTraffic_;
  return j.dump();
}
