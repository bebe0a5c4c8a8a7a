#pragma once
// City traffic round a player reference. Its object stays hidden until traffic is wanted;
// showing it starts the traffic. Every physics step, in this order:
//   1. cars further than `despawnRadius` from the player (or stuck for long) are removed;
//   2. each car drives: it follows its lane and, at a crossing, the lane it picked at random;
//      keeps its distance from whatever is ahead on its way (other traffic, the player's car,
//      anything solid on the road a ray ahead finds; triggers are ignored); waits at crossings
//      while cross traffic is in them; slows for turns;
//   3. while fewer than `maxCars` drive, new cars appear on road lanes between
//      `minSpawnDistance` and `spawnRadius` from the player.
// Cars are dynamic rigid bodies kept upright: the player can hit them, and a car knocked off
// its lane lets physics have it for a moment before it finds the nearest lane again.
// Hiding the object hides its cars too (they are its children) and pauses the traffic.
//
// The random choices (where cars appear, their cruise speed, their turns) come from the
// simulation's own generator, seeded by `seed` (0: drawn from the engine's generator when the
// traffic first starts), so the same seed gives the same traffic.

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/traffic/CityRandom.h"
#include "platform/traffic/RoadGraph.h"

namespace physics {
class RigidBody;
}

namespace traffic {

class City;
class TrafficCar;

class TrafficSimulation : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<TrafficSimulation>& t);

  void OnEnabled() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

  // --- The player reference ------------------------------------------------------------------
  engine::Object* Player() const { return player_.Get(); }
  void SetPlayer(engine::Object* player) { player_ = player; }

  // --- Settings ------------------------------------------------------------------------------
  int MaxCars() const { return maxCars_; }
  void SetMaxCars(int cars) { maxCars_ = cars < 0 ? 0 : cars; }
  float SpawnRadius() const { return spawnRadius_; }
  float MinSpawnDistance() const { return minSpawnDistance_; }
  float DespawnRadius() const { return despawnRadius_; }
  void SetRadii(float minSpawnDistance, float spawnRadius, float despawnRadius);
  // Off: no cars appear by themselves (SpawnCar still places them).
  void SetAutoSpawn(bool on) { autoSpawn_ = on; }
  void SetSeed(std::uint64_t seed);
  const glm::vec3& CarSize() const { return carSize_; }
  // Which look a car `metres` from the player shows when it showed `shown` (0 the detailed,
  // 1 the coarse, 2 the rough one): each switch a few metres past its distance, so a car
  // driving along a boundary keeps its look.
  static int LookAt(float metres, int shown);

  // --- State ---------------------------------------------------------------------------------
  City* GetCity() const;
  const std::vector<TrafficCar*>& Cars() const { return cars_; }
  int LiveCars() const { return static_cast<int>(cars_.size()); }
  std::uint64_t SpawnedTotal() const { return spawned_; }
  std::uint64_t RemovedTotal() const { return removed_; }

  // Places a car on a lane point now, moving at `speed` (m/s) along the lane, whatever the
  // radii and the cap. Null when there is no city.
  TrafficCar* SpawnCar(const RoadGraph::LanePoint& at, float speed);
  // Removes every car at once.
  void Clear();

  // Hook for the player's car: its length, for the gap the traffic keeps behind it (the
  // vehicle controller's car sets its own; the default suits a saloon).
  void SetPlayerLength(float metres) { playerLength_ = metres; }

private:
  struct Occupant {
    float distance;
    int car;
  };
  struct Crossing {
    int holders = 0;
    int axis = -1;        // 0 along x, 1 along z, of the cars in it
    int fromLane = -1;    // the lane the holders came from (-2: several)
    bool left = false;    // a holder turns left
    float waiting[2] = {0, 0};     // longest wait on each axis, this step
    float waitedBefore[2] = {0, 0}; // ... and the step before
  };

  bool Ready();
  void Despawn(engine::Object* playerObject);
  void Drive(TrafficCar& car, int index, const glm::vec3& playerPos, const glm::vec3& playerVel);
  void Spawn(const glm::vec3& playerPos);
  void Remove(std::size_t index);
  void PlanAhead(TrafficCar& car);
  float Project(int lane, const glm::vec3& p, float near) const;
  RoadGraph::LanePoint Ahead(const TrafficCar& car, float metres) const;
  bool RequestCrossing(TrafficCar& car, int connector);
  void Release(TrafficCar& car);
  int AxisOf(int lane) const;

  // Settings (scene fields).
  engine::Ref<engine::Object> player_;
  engine::Ref<engine::Object> cityObject_;
  int maxCars_ = 40;
  float spawnRadius_ = 160;
  float minSpawnDistance_ = 45;
  float despawnRadius_ = 220;
  int seed_ = 0;
  float minCruise_ = 0.75f;
  float maxCruise_ = 1.0f;
  int spawnsPerStep_ = 2;
  float carMass_ = 1200;
  glm::vec3 carSize_{1.8f, 1.5f, 4.4f};
  std::vector<engine::Ref<engine::Object>> carTemplates_;
  bool autoSpawn_ = true;
  float playerLength_ = 4.5f;

  // Run-time state.
  engine::Ref<City> city_;
  CityRandom rng_;
  bool seeded_ = false;
  std::vector<TrafficCar*> cars_; // spawn order: the order cars are driven in
  std::vector<engine::Ref<TrafficCar>> carRefs_;
  std::vector<std::vector<Occupant>> lanes_; // cars on each lane, rebuilt every step
  std::vector<Crossing> crossings_;
  std::uint64_t spawned_ = 0;
  std::uint64_t removed_ = 0;
  std::uint64_t nameCounter_ = 0;
  bool missingLogged_ = false;
};

} // namespace traffic
