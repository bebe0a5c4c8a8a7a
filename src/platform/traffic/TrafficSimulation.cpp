#include "platform/traffic/TrafficSimulation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/CarMeshBuilder.h"
#include "platform/render/CarShape.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/traffic/City.h"
#include "platform/traffic/TrafficCar.h"

namespace traffic {
namespace {

// Paints of the city's cars: mostly the greys, whites and dark blues of real streets, with a
// share of bright ones.
const glm::vec4 kPaints[] = {
    {0.85f, 0.85f, 0.82f, 1.0f}, {0.12f, 0.12f, 0.14f, 1.0f}, {0.15f, 0.30f, 0.65f, 1.0f}, {0.70f, 0.12f, 0.10f, 1.0f},
    {0.55f, 0.56f, 0.58f, 1.0f}, {0.90f, 0.75f, 0.15f, 1.0f}, {0.20f, 0.45f, 0.30f, 1.0f}, {0.40f, 0.22f, 0.45f, 1.0f},
    {0.95f, 0.95f, 0.95f, 1.0f}, {0.30f, 0.31f, 0.33f, 1.0f}, {0.08f, 0.12f, 0.28f, 1.0f}, {0.55f, 0.08f, 0.12f, 1.0f},
    {0.90f, 0.45f, 0.10f, 1.0f}, {0.35f, 0.60f, 0.80f, 1.0f}, {0.62f, 0.55f, 0.42f, 1.0f}, {0.10f, 0.30f, 0.22f, 1.0f},
    {0.75f, 0.76f, 0.78f, 1.0f}, {0.85f, 0.20f, 0.45f, 1.0f}, {0.45f, 0.70f, 0.25f, 1.0f}, {0.20f, 0.20f, 0.22f, 1.0f},
};
// The body kinds, the everyday ones more often.
const char* const kShapes[] = {"Saloon", "Hatch", "SUV", "Saloon", "Hatch", "Coupe", "Pickup", "Saloon", "SUV", "Hatch"};
constexpr int kDriverLooks = 6;
constexpr float kTailGlow = 0.5f, kBrakeGlow = 1.0f;
constexpr float kFarLook = 55.0f;     // m from the player beyond which a car shows its coarse look
constexpr float kDistantLook = 110.0f; // ... and its rough one (some 40 pixels long on a 720-line picture)

template <class T, std::size_t N>
constexpr std::size_t Count(const T (&)[N]) {
  return N;
}

// The drivers seen through the windows: one mesh per body kind and look, made once.
const std::shared_ptr<render::Mesh>& DriverMesh(const render::CarShape& shape, int look) {
  static std::map<std::pair<std::string, int>, std::shared_ptr<render::Mesh>> made;
  auto& mesh = made[{shape.name, look}];
  if (!mesh) {
    mesh = std::make_shared<render::Mesh>(render::CarMeshBuilder::Driver(shape, look));
    mesh->SetRemake([shape, look] { return render::CarMeshBuilder::Driver(shape, look); }); // only the GL keeps it
  }
  return mesh;
}

// What casts a car's shadow whichever look it shows: the shell lofted roughly, its windows open,
// blocks for the wheels (a twentieth of the near look's triangles; the shadow map's texels are
// coarser than the difference).
const std::shared_ptr<render::Mesh>& CasterMesh(const render::CarShape& shape) {
  static std::map<std::string, std::shared_ptr<render::Mesh>> made;
  auto& mesh = made[shape.name];
  if (!mesh) {
    const auto build = [shape] { return render::CarMeshBuilder::Build(shape, render::CarMeshBuilder::Part::Caster); };
    mesh = std::make_shared<render::Mesh>(build());
    mesh->SetRemake(build); // only the GL keeps it
  }
  return mesh;
}

// The wheels of the coarse look: eight sides, a third of the triangles of the library's
// cylinder, the same outline at the dozen pixels a wheel shows beyond the coarse look's distance.
const std::shared_ptr<render::Mesh>& FarWheelMesh() {
  static const auto mesh = std::make_shared<render::Mesh>(render::Primitives::Cylinder(8));
  return mesh;
}

const render::CarShape& Shape(const std::string& name) {
  static std::map<std::string, render::CarShape> loaded;
  auto it = loaded.find(name);
  if (it == loaded.end()) it = loaded.emplace(name, render::CarShape::Load(name)).first;
  return it->second;
}

// The look of a car made without a template: one of the body kinds (the meshes every car of
// that kind shares) in a paint, with a driver at the wheel, lamps and four wheels, all picked
// by the car's number (not the traffic's generator, so the traffic drives the same with or
// without), a coarse version of it for when it is far away and a rough one, wheels and all in
// one mesh, for further still. Draw only: no collider.
struct Look {
  engine::Object* nearby = nullptr; // the detailed car (shown)
  engine::Object* far = nullptr;     // the coarse one (hidden)
  engine::Object* distant = nullptr; // the rough one (hidden)
  render::MeshRenderer* tailLights = nullptr;
};
Look Dress(engine::Engine& e, engine::Object& car, std::uint64_t number) {
  const auto group = [&](const char* name) {
    engine::Object* o = e.CreateObject(name, car.GetScene());
    o->GetTransform().SetParent(&car.GetTransform(), false);
    return o;
  };
  const auto add = [&](engine::Object* parent, const char* name, const std::string& mesh,
                       const glm::vec3& at = glm::vec3(0.0f), const glm::vec3& scale = glm::vec3(1.0f)) {
    engine::Object* o = e.CreateObject(name, car.GetScene());
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetTransform().SetLocalPosition(at);
    o->GetTransform().SetLocalScale(scale);
    auto* r = o->AddComponent<render::MeshRenderer>();
    r->mesh = mesh;
    return r;
  };
  const std::string kind = kShapes[number % Count(kShapes)];
  const render::CarShape& shape = Shape(kind);
  const glm::vec4 paint = kPaints[(number * 7 + number / Count(kShapes)) % Count(kPaints)];
  // A look's body in the car's paint; the caster below casts its shadow.
  const auto paintedBody = [&](engine::Object* parent, const std::string& mesh) {
    render::MeshRenderer* r = add(parent, "Body", mesh);
    r->color = paint;
    r->MaterialInstance()->SetFloat(render::Material::kReflect, 0.5f);
    r->castShadows = false;
    return r;
  };
  Look look;
  // One stand-in casts the shadow; the looks' own parts cast none.
  auto* caster = car.AddComponent<render::MeshRenderer>();
  caster->SetMesh(CasterMesh(shape));
  caster->shadowsOnly = true;
  look.nearby = group("Near");
  paintedBody(look.nearby, "BodyShell_" + kind);
  add(look.nearby, "Glass", "Glass_" + kind)->material = "CarGlass";
  auto* driver = add(look.nearby, "Driver", "Box");
  driver->SetMesh(DriverMesh(shape, static_cast<int>(number % kDriverLooks)));
  render::MeshRenderer* head = add(look.nearby, "HeadLights", "HeadLights_" + kind);
  head->material = "HeadLight";
  head->castShadows = false;
  look.tailLights = add(look.nearby, "TailLights", "TailLights_" + kind);
  look.tailLights->material = "TailLight";
  look.tailLights->castShadows = false;
  look.tailLights->MaterialInstance()->SetFloat(render::Material::kEmission, kTailGlow);
  const float wheel = shape.wheelRadius * 2.0f, x = shape.width * 0.5f - 0.14f;
  for (float sx : {-1.0f, 1.0f})
    for (float z : {shape.axleFront, shape.axleRear})
      add(look.nearby, "Wheel", "Wheel", {sx * x, shape.wheelRadius, z}, {0.24f, wheel, wheel})->castShadows = false;
  driver->castShadows = false;

  look.far = group("Far");
  paintedBody(look.far, "BodyFar_" + kind);
  for (float sx : {-1.0f, 1.0f})
    for (float z : {shape.axleFront, shape.axleRear}) {
      render::MeshRenderer* w = add(look.far, "Wheel", "Cylinder", {sx * x, shape.wheelRadius, z}, {wheel, 0.24f, wheel});
      w->SetMesh(FarWheelMesh());
      w->GetTransform().SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 0, 1)));
      w->color = {0.1f, 0.1f, 0.1f, 1.0f};
      w->castShadows = false;
    }
  // Its shadow where the shadow map is off, the dark ground just under it where it is on (lifted
  // above the road paint: the car's origin sits a little below the road's surface).
  auto* blob = car.AddComponent<render::BlobShadow>();
  blob->size = {shape.width, shape.front - shape.rear};
  blob->center = {0.0f, 0.09f, (shape.front + shape.rear) * 0.5f};
  look.far->SetActive(false);
  look.distant = group("Distant");
  paintedBody(look.distant, "BodyDistant_" + kind);
  look.distant->SetActive(false);
  return look;
}

// Car following: a smooth model that keeps a time gap and never plans to brake harder than
// `kComfortBrake` unless something cuts in.
constexpr float kAccel = 2.0f;         // m/s^2
constexpr float kComfortBrake = 3.0f;  // m/s^2
constexpr float kMaxBrake = 9.0f;      // m/s^2, about what tyres give
constexpr float kMinGap = 3.0f;        // m, bumper to bumper at a standstill
constexpr float kTimeGap = 1.3f;       // s
constexpr float kLateralAccel = 7.0f;  // m/s^2 the tyres may push sideways
constexpr float kMinTurnRadius = 4.5f; // m
constexpr float kLookWindow = 90.0f;   // m of lanes ahead searched for a leader
constexpr float kCrossingApproach = 25.0f;
constexpr float kKnockOffset = 4.0f;   // m off the lane ...
constexpr float kKnockAngle = 1.2f;    // ... or radians off its heading: knocked
constexpr float kKnockTime = 2.0f;     // s left to physics before finding a lane again
constexpr float kFairWait = 6.0f;      // s: cross traffic waiting longer goes first

glm::vec3 Flat(const glm::vec3& v) { return {v.x, 0.0f, v.z}; }

glm::vec3 FlatUnit(const glm::vec3& v, const glm::vec3& fallback) {
  const glm::vec3 f = Flat(v);
  const float l = glm::length(f);
  return l > 1e-5f ? f / l : fallback;
}

// Signed angle from a to b about +y (positive turns +z towards +x).
float YawBetween(const glm::vec3& a, const glm::vec3& b) {
  return std::atan2(glm::cross(a, b).y, glm::dot(a, b));
}

glm::quat Heading(const glm::vec3& direction) {
  return glm::angleAxis(std::atan2(direction.x, direction.z), glm::vec3(0, 1, 0));
}

} // namespace

void TrafficSimulation::Describe(engine::TypeBuilder<TrafficSimulation>& t) {
  t.Field("player", &TrafficSimulation::player_)
      .Field("city", &TrafficSimulation::cityObject_)
      .Field("maxCars", &TrafficSimulation::maxCars_)
      .Field("spawnRadius", &TrafficSimulation::spawnRadius_)
      .Field("minSpawnDistance", &TrafficSimulation::minSpawnDistance_)
      .Field("despawnRadius", &TrafficSimulation::despawnRadius_)
      .Field("seed", &TrafficSimulation::seed_)
      .Field("minCruise", &TrafficSimulation::minCruise_)
      .Field("maxCruise", &TrafficSimulation::maxCruise_)
      .Field("spawnsPerStep", &TrafficSimulation::spawnsPerStep_)
      .Field("carMass", &TrafficSimulation::carMass_)
      .Field("carSize", &TrafficSimulation::carSize_)
      .Field("carTemplates", &TrafficSimulation::carTemplates_);
}

int TrafficSimulation::LookAt(float metres, int shown) {
  constexpr float kMargin = 5.0f;
  int look = 0;
  for (float boundary : {kFarLook, kDistantLook})
    if (metres > boundary + (look < shown ? -kMargin : kMargin)) ++look;
  return look;
}

void TrafficSimulation::SetRadii(float minSpawnDistance, float spawnRadius, float despawnRadius) {
  minSpawnDistance_ = std::max(0.0f, minSpawnDistance);
  spawnRadius_ = std::max(minSpawnDistance_, spawnRadius);
  despawnRadius_ = std::max(spawnRadius_, despawnRadius);
}

void TrafficSimulation::SetSeed(std::uint64_t seed) {
  seed_ = static_cast<int>(seed & 0x7fffffff);
  rng_.Seed(seed);
  seeded_ = true;
}

void TrafficSimulation::OnEnabled() {
  if (!seeded_) {
    rng_.Seed(seed_ != 0 ? static_cast<std::uint64_t>(seed_) : engine::Random::NextBits());
    seeded_ = true;
  }
  if (despawnRadius_ < spawnRadius_) despawnRadius_ = spawnRadius_;
  if (minSpawnDistance_ > spawnRadius_) minSpawnDistance_ = spawnRadius_;
}

void TrafficSimulation::OnDestroyed() {
  cars_.clear();
  carRefs_.clear();
}

City* TrafficSimulation::GetCity() const { return city_.Get(); }

bool TrafficSimulation::Ready() {
  if (!city_) {
    City* c = cityObject_ ? cityObject_->GetComponent<City>() : nullptr;
    if (!c) c = City::Find(GetEngine());
    city_ = c;
    if (!c) {
      if (!missingLogged_) engine::Log::Error("traffic has no city to drive in");
      missingLogged_ = true;
      return false;
    }
  }
  if (!city_->Ready()) return false;
  const RoadGraph& graph = city_->Graph();
  if (lanes_.size() != graph.Lanes().size()) lanes_.assign(graph.Lanes().size(), {});
  if (crossings_.size() != graph.Intersections().size()) crossings_.assign(graph.Intersections().size(), {});
  return true;
}

// --- The step -----------------------------------------------------------------------------------

void TrafficSimulation::OnPhysicsStep() {
  if (!Ready()) return;
  // Cars destroyed by someone else drop out of the list.
  for (std::size_t i = cars_.size(); i-- > 0;)
    if (!carRefs_[i]) {
      cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(i));
      carRefs_.erase(carRefs_.begin() + static_cast<std::ptrdiff_t>(i));
    }
  engine::Object* playerObject = player_.Get();
  Despawn(playerObject);

  for (auto& lane : lanes_) lane.clear();
  for (std::size_t i = 0; i < cars_.size(); ++i) {
    const TrafficCar& car = *cars_[i];
    if (car.lane_ >= 0 && !car.Knocked())
      lanes_[static_cast<std::size_t>(car.lane_)].push_back({car.distance_, static_cast<int>(i)});
  }
  for (Crossing& x : crossings_) {
    x.waitedBefore[0] = x.waiting[0];
    x.waitedBefore[1] = x.waiting[1];
    x.waiting[0] = x.waiting[1] = 0;
  }

  glm::vec3 playerPos(std::numeric_limits<float>::max()), playerVel(0.0f);
  if (playerObject && playerObject->ActiveInHierarchy()) {
    playerPos = playerObject->GetTransform().Position();
    if (auto* body = playerObject->GetComponent<physics::RigidBody>()) playerVel = body->Velocity();
  }
  for (std::size_t i = 0; i < cars_.size(); ++i) Drive(*cars_[i], static_cast<int>(i), playerPos, playerVel);

  if (autoSpawn_ && playerObject && playerObject->ActiveInHierarchy()) Spawn(playerPos);
}

void TrafficSimulation::Despawn(engine::Object* playerObject) {
  const bool hasPlayer = playerObject && playerObject->ActiveInHierarchy();
  const glm::vec3 p = hasPlayer ? playerObject->GetTransform().Position() : glm::vec3(0.0f);
  for (std::size_t i = cars_.size(); i-- > 0;) {
    const TrafficCar& car = *cars_[i];
    const float d = glm::length(Flat(car.GetTransform().Position() - p));
    const bool far = hasPlayer && d > despawnRadius_;
    const bool stuck = car.stuck_ > 40.0f || (car.stuck_ > 20.0f && (!hasPlayer || d > minSpawnDistance_));
    if (far || stuck) Remove(i);
  }
}

void TrafficSimulation::Remove(std::size_t index) {
  TrafficCar& car = *cars_[index];
  Release(car);
  GetEngine().Destroy(&car.GetObject());
  cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(index));
  carRefs_.erase(carRefs_.begin() + static_cast<std::ptrdiff_t>(index));
  ++removed_;
}

void TrafficSimulation::Clear() {
  while (!cars_.empty()) Remove(cars_.size() - 1);
}

// --- Lanes ahead ---------------------------------------------------------------------------------

void TrafficSimulation::PlanAhead(TrafficCar& car) {
  const RoadGraph& graph = city_->Graph();
  float planned = 0;
  for (int id : car.plan_) planned += graph.GetLane(id).length;
  while (car.plan_.size() < 2 || planned < kLookWindow) {
    const int last = car.plan_.empty() ? car.lane_ : car.plan_.back();
    const auto& next = graph.GetLane(last).next;
    if (next.empty()) break;
    const int pick = next[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(next.size())))];
    car.plan_.push_back(pick);
    planned += graph.GetLane(pick).length;
  }
}

float TrafficSimulation::Project(int laneId, const glm::vec3& p, float near) const {
  const RoadGraph::Lane& lane = city_->Graph().GetLane(laneId);
  float best = std::numeric_limits<float>::max(), at = near;
  for (std::size_t i = 1; i < lane.points.size(); ++i) {
    const glm::vec3 a = lane.points[i - 1], ab = Flat(lane.points[i] - a);
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0 ? std::clamp(glm::dot(Flat(p - a), ab) / len2, 0.0f, 1.0f) : 0.0f;
    const float d = glm::length(Flat(p - (a + ab * t)));
    const float s = lane.distances[i - 1] + (lane.distances[i] - lane.distances[i - 1]) * t;
    // Beyond either end the lane goes on as a straight line, so a car past the end reads
    // further than the lane's length.
    float extra = 0;
    if (i + 1 == lane.points.size() && t >= 1.0f) extra = std::max(0.0f, glm::dot(Flat(p - lane.points[i]), ab) / std::sqrt(len2));
    if (d < best) {
      best = d;
      at = s + extra;
    }
  }
  return at;
}

RoadGraph::LanePoint TrafficSimulation::Ahead(const TrafficCar& car, float metres) const {
  const RoadGraph& graph = city_->Graph();
  int lane = car.lane_;
  float s = car.distance_ + metres;
  for (std::size_t k = 0; s > graph.GetLane(lane).length && k < car.plan_.size(); ++k) {
    s -= graph.GetLane(lane).length;
    lane = car.plan_[k];
  }
  return graph.PointAt(lane, s);
}

int TrafficSimulation::AxisOf(int laneId) const {
  const RoadGraph::Lane& lane = city_->Graph().GetLane(laneId);
  const glm::vec3 d = lane.points.back() - lane.points.front();
  return std::fabs(d.x) > std::fabs(d.z) ? 0 : 1;
}

// --- Crossings -----------------------------------------------------------------------------------

bool TrafficSimulation::RequestCrossing(TrafficCar& car, int connector) {
  const RoadGraph::Lane& c = city_->Graph().GetLane(connector);
  Crossing& x = crossings_[static_cast<std::size_t>(c.from)];
  const int axis = AxisOf(car.lane_);
  const bool left = c.turn == RoadGraph::Turn::Left;
  bool ok;
  if (x.waitedBefore[1 - axis] > kFairWait && x.waitedBefore[1 - axis] > car.waited_) ok = false;
  else if (x.holders == 0) ok = true;
  else if (x.axis != axis) ok = false;
  else if (left || x.left) ok = x.fromLane == car.lane_; // turning left across: only behind its own lane
  else ok = true;
  if (!ok) {
    x.waiting[axis] = std::max(x.waiting[axis], car.waited_);
    return false;
  }
  if (x.holders == 0) x.fromLane = car.lane_;
  else if (x.fromLane != car.lane_) x.fromLane = -2;
  ++x.holders;
  x.axis = axis;
  x.left = x.left || left;
  car.reserved_ = c.from;
  car.waited_ = 0;
  return true;
}

void TrafficSimulation::Release(TrafficCar& car) {
  if (car.reserved_ < 0) return;
  Crossing& x = crossings_[static_cast<std::size_t>(car.reserved_)];
  car.reserved_ = -1;
  if (--x.holders <= 0) {
    x.holders = 0;
    x.axis = -1;
    x.fromLane = -1;
    x.left = false;
  }
}

// --- Driving -------------------------------------------------------------------------------------

void TrafficSimulation::Drive(TrafficCar& car, int index, const glm::vec3& playerPos, const glm::vec3& playerVel) {
  physics::RigidBody* body = car.body_.Get();
  if (!body) return;
  const RoadGraph& graph = city_->Graph();
  const float dt = static_cast<float>(engine::Time::FixedDeltaTime());
  engine::Transform& tf = car.GetTransform();
  const glm::vec3 pos = tf.Position();
  const glm::vec3 forward = FlatUnit(tf.Forward(), glm::vec3(0, 0, 1));
  const glm::vec3 velocity = body->Velocity();
  const glm::vec3 flatVel = Flat(velocity);
  // Far from the player the coarse look stands in for the detailed one, further still the rough
  // one (a margin either way, so a car at a boundary does not flicker between two).
  const bool noPlayer = playerPos.x == std::numeric_limits<float>::max();
  const float away = noPlayer ? 0.0f : glm::length(Flat(pos - playerPos));
  const int look = LookAt(away, car.look_);
  if (look != car.look_ && car.farLook_.Get() && car.nearLook_.Get() && car.distantLook_.Get()) {
    car.look_ = look;
    car.nearLook_->SetActive(look == 0);
    car.farLook_->SetActive(look == 1);
    car.distantLook_->SetActive(look == 2);
  }
  const float speed = glm::dot(flatVel, forward);
  const float half = carSize_.z * 0.5f;

  // Knocked: physics has it until the timer runs out, then it takes the nearest lane its way.
  if (car.knocked_ > 0) {
    car.knocked_ -= dt;
    car.targetSpeed_ = 0;
    car.stuck_ += dt;
    if (car.knocked_ <= 0) {
      const RoadGraph::LanePoint p = graph.NearestLanePoint(pos, forward);
      car.lane_ = p.lane;
      car.distance_ = p.distance;
      car.plan_.clear();
    }
    return;
  }

  // Progress along the lane, onto the next ones as it passes their start.
  car.distance_ = Project(car.lane_, pos, car.distance_);
  while (car.distance_ >= graph.GetLane(car.lane_).length) {
    if (car.plan_.empty()) PlanAhead(car);
    if (car.plan_.empty()) break;
    car.distance_ -= graph.GetLane(car.lane_).length;
    car.lane_ = car.plan_.front();
    car.plan_.pop_front();
    car.distance_ = Project(car.lane_, pos, car.distance_);
  }
  PlanAhead(car);
  const RoadGraph::Lane& lane = graph.GetLane(car.lane_);
  if (car.reserved_ >= 0 && lane.kind == RoadGraph::LaneKind::Road && lane.from == car.reserved_) Release(car);

  const RoadGraph::LanePoint here = graph.PointAt(car.lane_, car.distance_);
  if (glm::length(Flat(pos - here.position)) > kKnockOffset ||
      std::fabs(YawBetween(here.direction, forward)) > kKnockAngle) {
    car.knocked_ = kKnockTime;
    Release(car);
    car.plan_.clear();
    return;
  }

  // Cruise speed: the lane's limit, less for a turn coming up that it could not brake for.
  float cruise = car.held_ ? 0.0f : lane.speedLimit * car.cruise_;
  {
    float ahead = lane.length - car.distance_;
    for (int id : car.plan_) {
      const RoadGraph::Lane& next = graph.GetLane(id);
      const float limit = next.speedLimit * (next.turn == RoadGraph::Turn::Straight ? car.cruise_ : 1.0f);
      cruise = std::min(cruise, std::sqrt(limit * limit + 2 * kComfortBrake * std::max(0.0f, ahead)));
      ahead += next.length;
      if (ahead > kLookWindow) break;
    }
  }

  // What is ahead: the nearest of traffic on its lanes, the player, a solid thing on the road.
  float gap = std::numeric_limits<float>::max();
  float leaderSpeed = 0;
  auto consider = [&](float g, float v) {
    if (g < gap) {
      gap = g;
      leaderSpeed = v;
    }
  };
  {
    float offset = -car.distance_;
    for (std::size_t k = 0; k <= car.plan_.size() && offset < kLookWindow; ++k) {
      const int id = k == 0 ? car.lane_ : car.plan_[k - 1];
      for (const Occupant& o : lanes_[static_cast<std::size_t>(id)]) {
        if (o.car == index) continue;
        const float along = offset + o.distance;
        if (along <= 0.0f) continue;
        const TrafficCar& other = *cars_[static_cast<std::size_t>(o.car)];
        const physics::RigidBody* ob = other.body_.Get();
        consider(along - carSize_.z, ob ? glm::dot(Flat(ob->Velocity()), forward) : 0.0f);
      }
      // The player's car counts when it is on this lane (within a lane's width of its line).
      if (playerPos.x != std::numeric_limits<float>::max()) {
        const float s = Project(id, playerPos, 0);
        const RoadGraph::LanePoint p = graph.PointAt(id, s);
        const float along = offset + s;
        if (along > 0 && glm::length(Flat(playerPos - p.position)) < city_->Layout().laneWidth * 0.75f &&
            s <= graph.GetLane(id).length + 0.01f)
          consider(along - half - playerLength_ * 0.5f, glm::dot(Flat(playerVel), forward));
      }
      offset += graph.GetLane(id).length;
    }
  }
  if (auto* world = physics::PhysicsWorld::Current()) {
    physics::QueryFilter filter;
    filter.ignoreBody = body;
    filter.maxDistance = std::clamp(speed * 2.5f + 10.0f, 12.0f, 45.0f);
    const glm::vec3 aim = FlatUnit(Ahead(car, half + 6.0f).position - pos, forward);
    const glm::vec3 origin = pos + glm::vec3(0, carSize_.y * 0.5f, 0) + forward * (half + 0.05f);
    if (auto hit = world->Raycast(origin, aim, filter)) {
      // Buildings and walls beside a turn are not in the way; anything on the road is.
      if (hit->body || city_->Layout().OnRoad({hit->point.x, hit->point.z}))
        consider(hit->distance, hit->body ? glm::dot(Flat(hit->body->Velocity()), forward) : 0.0f);
    }
  }
  // A crossing ahead: wait at its edge until it may go in.
  if (lane.kind == RoadGraph::LaneKind::Road && !car.plan_.empty() && car.reserved_ < 0) {
    const float toEdge = lane.length - car.distance_ - half;
    if (toEdge < kCrossingApproach) {
      if (!RequestCrossing(car, car.plan_.front())) {
        consider(toEdge, 0.0f);
        car.waited_ += dt;
      }
    }
  }

  // Intelligent-driver acceleration towards the cruise speed, braking for the gap.
  const float v = std::max(0.0f, speed);
  float accel;
  if (cruise <= 0.01f) accel = -kMaxBrake;
  else {
    const float wanted = kMinGap + std::max(0.0f, v * kTimeGap + v * (v - leaderSpeed) / (2 * std::sqrt(kAccel * kComfortBrake)));
    const float free = 1 - std::pow(v / cruise, 4.0f);
    const float interaction = gap > 0.05f ? (wanted / gap) * (wanted / gap) : 1e6f;
    accel = kAccel * (free - interaction);
  }
  accel = std::clamp(accel, -kMaxBrake, kAccel);
  const float target = std::clamp(v + accel * dt, 0.0f, std::max(cruise, 0.0f));
  car.targetSpeed_ = target;
  // Brake lights: slowing down, or held at a standstill.
  const bool braking = target < v - 0.02f || (target < 0.3f && v < 0.3f);
  if (braking != car.braking_) {
    car.braking_ = braking;
    if (render::MeshRenderer* lamps = car.tailLights_.Get())
      lamps->MaterialInstance()->SetFloat(render::Material::kEmission, braking ? kBrakeGlow : kTailGlow);
  }
  car.stuck_ = (!car.held_ && target < 0.5f && v < 0.5f) ? car.stuck_ + dt : 0.0f;

  // Steer along the lane's direction just ahead, pulled back onto the lane line by how far the
  // car has drifted off it (no corner cutting in tight turns).
  const glm::vec3 tangent = Ahead(car, 0.5f + 0.25f * v).direction;
  const glm::vec3 toward = FlatUnit(tangent + Flat(here.position - pos) * 0.8f, here.direction);
  const glm::vec3 wantedVel = toward * target;
  const glm::vec3 change = (wantedVel - flatVel) / dt;
  const glm::vec3 side(forward.z, 0.0f, -forward.x);
  const float along = std::clamp(glm::dot(change, forward), -kMaxBrake, kAccel * 2.0f);
  const float across = std::clamp(glm::dot(change, side), -kLateralAccel, kLateralAccel);
  body->AddForce(forward * along + side * across, physics::ForceMode::Acceleration);

  // Yaw: towards the direction of travel, no faster than a car of this speed can turn.
  const float err = YawBetween(forward, target > 0.3f ? toward : here.direction);
  const float maxRate = 0.3f + std::max(v, target) / kMinTurnRadius;
  const float rate = std::clamp(err * 4.0f, -maxRate, maxRate);
  body->SetAngularVelocity({0.0f, rate, 0.0f});
}

// --- Spawning ------------------------------------------------------------------------------------

void TrafficSimulation::Spawn(const glm::vec3& playerPos) {
  const RoadGraph& graph = city_->Graph();
  const auto& roads = graph.RoadLanes();
  if (roads.empty()) return;
  const float clearance = carSize_.z * 3.0f;
  for (int attempt = 0; attempt < spawnsPerStep_ * 4 && LiveCars() < maxCars_; ++attempt) {
    const int id = roads[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(roads.size())))];
    const RoadGraph::Lane& lane = graph.GetLane(id);
    if (lane.length < carSize_.z * 3) continue;
    const float s = rng_.Range(carSize_.z, lane.length - carSize_.z * 2);
    const RoadGraph::LanePoint p = graph.PointAt(id, s);
    const float d = glm::length(Flat(p.position - playerPos));
    if (d < minSpawnDistance_ || d > spawnRadius_) continue;
    bool clear = true;
    for (const TrafficCar* other : cars_)
      if (glm::length(Flat(other->GetTransform().Position() - p.position)) < clearance) {
        clear = false;
        break;
      }
    if (!clear) continue;
    SpawnCar(p, lane.speedLimit * 0.6f);
    if (spawned_ % static_cast<std::uint64_t>(std::max(1, spawnsPerStep_)) == 0) break;
  }
}

TrafficCar* TrafficSimulation::SpawnCar(const RoadGraph::LanePoint& at, float speed) {
  if (!Ready() || !at.Valid()) return nullptr;
  engine::Engine& e = GetEngine();
  engine::Object* o = nullptr;
  Look look;
  const engine::Object* tpl = nullptr;
  if (!carTemplates_.empty()) tpl = carTemplates_[static_cast<std::size_t>(rng_.Range(0, static_cast<int>(carTemplates_.size())))].Get();
  if (tpl) o = e.Copy(*tpl, &GetTransform());
  else {
    o = e.CreateObject("Traffic", GetObject().GetScene());
    o->GetTransform().SetParent(&GetTransform(), false);
    look = Dress(e, *o, nameCounter_ + 1);
  }
  o->SetName("TrafficCar " + std::to_string(++nameCounter_));
  o->SetTag(TrafficCar::kTag);
  o->SetActive(true);
  o->GetTransform().SetPositionAndRotation(at.position, Heading(at.direction));
  physics::RigidBody* body = o->GetComponent<physics::RigidBody>();
  if (!body) {
    if (!o->GetComponent<physics::Collider>()) {
      auto* box = o->AddComponent<physics::BoxCollider>();
      box->SetSize(carSize_);
      box->SetCenter({0.0f, carSize_.y * 0.5f + 0.02f, 0.0f});
      box->SetFriction(0.05f);
    }
    body = o->AddComponent<physics::RigidBody>();
    body->SetMass(carMass_);
    body->SetCenterOfMass({0.0f, carSize_.y * 0.35f, 0.0f});
  }
  // Upright always: only yaw is free.
  body->SetLocks(body->Locks() | physics::kLockRotationX | physics::kLockRotationZ);
  body->SetVelocity(at.direction * speed);
  auto* car = o->AddComponent<TrafficCar>();
  car->body_ = body;
  car->system_ = this;
  car->lane_ = at.lane;
  car->distance_ = at.distance;
  car->cruise_ = rng_.Range(minCruise_, maxCruise_);
  car->tailLights_ = look.tailLights;
  car->nearLook_ = look.nearby;
  car->farLook_ = look.far;
  car->distantLook_ = look.distant;
  PlanAhead(*car);
  cars_.push_back(car);
  carRefs_.emplace_back(car);
  ++spawned_;
  return car;
}

} // namespace traffic
