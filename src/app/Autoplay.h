#pragma once
// The built-in driver playing the game scene "Game" as a player would: it drives through the
// car's input source (the Autopilot along the roads, AutoplayDrift on the drift lot) and
// presses only shown, interactable buttons, by a tap at their centre through the UI input.
//
// Plans:
//   cruise       drive from crossing to crossing until the time is up (always carried out)
//   <kind>       checkPoints, crossDistence, highJump, stunts, earnWithDrift, destruction: drive
//                into the zone of the first mission of that kind, accept, play it (follow the
//                arrow, take the ramp, drift, smash the boxes), wait for the payout, continue
//   taxi         the first taxi mission: drive to where the arrow points (the passenger's
//                pick-up, then the drop-off), stop in the zone until the stop is reported, give
//                the passenger a moment to get in, on to the next, until the result
//   parking      in Parking mode the level the scene started with: along the level's drive
//                line into the bay; else the first parking mission, the same way
//   missions     every mission of the scene's table in turn, as above
//   mission      the career mission the player has just accepted: play it until its result
//                shows (the result panel and its continue button are left to the player)
//   <object>     the name (or Parent/Child path) of a shown object, e.g. a mission zone: drive
//                along the roads until the car is next to it, then stop there (done)
//
// Begin() takes the plan, Step() is called after every frame until it says Won, Lost or Done.
// Every event is printed as one line; Summary() is the closing JSON object.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace engine {
class Engine;
class Object;
} // namespace engine
namespace autopilot {
class Autopilot;
}
namespace vehicle {
class VehicleController;
} // namespace vehicle
class AutoplayParking;
class GameController;
class Missions;

class Autoplay {
public:
  enum class Outcome { Playing, Done, Won, Lost };

  Autoplay(engine::Engine& engine, std::ostream& out);
  ~Autoplay();

  static bool KnownPlan(const std::string& plan);
  // Takes the car with `plan`; `seconds` bounds cruise (and only cruise). False with the
  // reason for an unknown plan, or a scene without a controller, a car or that mission kind.
  bool Begin(const std::string& plan, double seconds, std::string& why);
  // After every frame.
  Outcome Step();
  // Gives the car back to the player's input.
  void Stop();

  // "won" | "lost" | "none".
  std::string Result() const;
  // The closing line: {"plan", "result", "coins", "distanceKm", "gameSeconds", "maxSpeedKmh",
  // "trafficCars"}; stores the distance driven first, as leaving the scene does.
  std::string Summary();
  double GameSeconds() const { return gameSeconds_; }
  // Game seconds each won mission took, in the order played.
  const std::vector<double>& WinTimes() const { return winTimes_; }

private:
  enum class Phase { ToZone, Accepting, Playing, Result, AfterResult, Cruise, Reach, Finished };

  GameController* Controller() const;
  vehicle::VehicleController* Car() const;
  bool Tap(const std::string& path);
  void Drive(const glm::vec3& target);
  void StartMission(std::size_t queueIndex);
  // From an accepted mission to playing it.
  void BeginPlaying(const Missions& m);
  void PlayStep();
  void NextCruiseTarget();
  void TaxiStep();
  // Hands the car to the parking driver along the current level's drive line.
  void StartParking();
  Outcome ParkingModeStep();
  Outcome FinishMission(bool won);
  void Print(const std::string& line);
  // Counts a mission's end and prints it with the time it took and its payout: "won WHAT in T"
  // and `wonSuffix`, or "failed WHAT after T s".
  void ReportResult(bool won, const std::string& what, const std::string& wonSuffix);

  engine::Engine& engine_;
  std::ostream& out_;
  std::string plan_;
  double cruiseSeconds_ = 60;
  std::vector<int> queue_; // mission rows to play, in order
  std::size_t current_ = 0;
  Phase phase_ = Phase::Finished;
  std::shared_ptr<autopilot::Autopilot> pilot_;
  std::shared_ptr<AutoplayParking> parker_;
  bool parkingMode_ = false; // the "parking" plan in Parking mode: no mission table involved
  double stopWait_ = 0;      // seconds at a taxi stop (boarding, or waiting for the report)
  bool drifting_ = false;
  engine::Object* lastDestination_ = nullptr;
  engine::Ref<engine::Object> reach_; // the object a Reach plan drives to
  bool untilResult_ = false;          // the "mission" plan stops at the result panel
  glm::vec3 target_{0.0f};
  double phaseTime_ = 0;
  double missionStart_ = 0;
  int limit_ = 0; // time limit of the running attempt
  int coinsAtAccept_ = 0;
  int wins_ = 0, losses_ = 0;
  double gameSeconds_ = 0;
  float maxSpeed_ = 0;
  int maxTraffic_ = 0;
  std::vector<double> winTimes_;
  std::uint64_t cruiseLegs_ = 0;
};
