/*
 * Moves a taxi level through its rides. PreLevelStart fills the level's passenger list and calls
 * InitPassengerPickup; PassengerPick seats the figure and selects the drop-off, and PassengerDrop
 * leads through RideComplete to either the next pick-up or MissionComplete. Delayed work keeps a
 * copy of ride_ and gives up once the two differ, so code that starts or abandons a level must
 * raise ride_ before it starts new sequences. InitLevel has to run before PreLevelStart, because
 * it sets the indices and the lists of unused points that ChoosePoint draws from.
 */
#include "modes/TaxiMissionController.h"

#include <algorithm>
#include <string>

#include <glm/geometric.hpp>

#include "game/DirectionArrow.h"
#include "game/GameController.h"
#include "modes/CarTaxiCtrl.h"
#include "modes/PassengerNPC.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Transform.h"
#include "platform/input/Keyboard.h"
#include "platform/ui/Image.h"
#include "progress/GlobalValue.h"

using engine::Object;
using engine::Ref;

namespace {

engine::Ref<TaxiMissionController> g_ins;

void Show(const Ref<Object>& o, bool shown) {
  if (o) o->SetActive(shown);
}

// The spot where the passenger stands: the zone's first child (the zone itself without one).
Ref<Object> SpotOf(const Ref<Object>& zone) {
  Object* z = zone.Get();
  if (!z) return nullptr;
  engine::Transform* spot = z->GetTransform().Child(0);
  return spot ? &spot->GetObject() : z;
}

} // namespace

TaxiMissionController* TaxiMissionController::ins() { return g_ins.Get(); }

// The pointer leads into taxiLevels, so it holds only until that vector changes size.
Level* TaxiMissionController::currentLevel() {
  if (levelIndex < 0 || levelIndex >= static_cast<int>(taxiLevels.size())) return nullptr;
  return &taxiLevels[static_cast<std::size_t>(levelIndex)];
}

// Null also when the level's list has not been filled yet. PreLevelStart rebuilds the list, which
// invalidates pointers obtained earlier.
Passenger* TaxiMissionController::CurrentPassenger() {
  Level* level = currentLevel();
  if (!level || passengerIndex < 0 || passengerIndex >= static_cast<int>(level->passengers.size())) return nullptr;
  return &level->passengers[static_cast<std::size_t>(passengerIndex)];
}

void TaxiMissionController::OnCreated() {
  // The first controller stays in charge; a later one destroys its own object and leaves both
  // instance pointers untouched.
  if (g_ins && g_ins.Get() != this) {
    GetEngine().Destroy(&GetObject());
    return;
  }
  g_ins = this;
  TaxiMissionLink::ins = this;
}

void TaxiMissionController::OnDestroyed() {
  // A rejected duplicate passes through here too, so each pointer is cleared only if it refers to
  // this controller.
  if (g_ins.Get() == this) g_ins.Reset();
  if (TaxiMissionLink::ins == this) TaxiMissionLink::ins = nullptr;
}

void TaxiMissionController::OnStarted() {
  if (Object* npc = npcPassenger.Get()) npcPassengerAnim = npc->GetComponent<animation::Animator>();
  if (Object* a = arrow.Get()) dirArrow = a->GetComponent<DirectionArrow>();
  if (GameController* gc = GameController::ins()) currentPlayer = gc->currentPlayer;
  InitLevel();
}

void TaxiMissionController::OnFrame() {
#ifndef NDEBUG
  // Development shortcut: K starts the current level at once.
  if (input::Keyboard* keys = input::Keyboard::Find(GetEngine()); keys && keys->WasPressed(input::Key::K)) PreLevelStart();
#endif
}

// Returns to idle without raising ride_, so timers from a ride just completed can still finish.
// The fallback to level 0 does not touch the stored value.
void TaxiMissionController::InitLevel() {
  passengerIndex = 0;
  levelIndex = progress::GlobalValue::TaxiLevel();
  if (levelIndex < 0 || levelIndex >= static_cast<int>(taxiLevels.size())) {
    if (!taxiLevels.empty())
      engine::Log::Warning("TaxiLevel " + std::to_string(levelIndex) + " is not one of the " +
                           std::to_string(taxiLevels.size()) + " taxi levels; playing level 0");
    levelIndex = 0;
  }
  // Working copies: ChoosePoint removes entries from them, while pickPoints and dropPoints keep
  // the full set for refills and for the next level.
  pickPointsLevel = pickPoints;
  dropPointsLevel = dropPoints;
}

void TaxiMissionController::PreLevelStart() {
  engine::Log::Debug("PreLevelStart");
  Level* level = currentLevel();
  if (!level) {
    engine::Log::Error("taxi: the scene has no taxi levels");
    return;
  }
  // Raised before InitPassengerPickup, so that its sequence belongs to the new ride and older ones
  // drop out.
  ++ride_;
  // Fresh entries forget the zones of an earlier run. The clamp matters because a negative total
  // cast to size_t would become a huge count; -1 gives 0 here and then one passenger below.
  level->passengers.assign(static_cast<std::size_t>(std::max(0, level->totalPassengers)), Passenger{});
  if (level->passengers.empty()) level->passengers.resize(1); // a level serves at least one
  InitPassengerPickup(1);
  Show(npcPassenger, true);
}

Ref<Object> TaxiMissionController::ChoosePoint(std::vector<Ref<Object>>& candidates, std::vector<Ref<Object>>& ranged,
                                               const std::vector<Ref<Object>>& all, float radius, const char* what) {
  // References whose object is gone are dropped first, since the distance code below dereferences
  // every candidate.
  std::erase_if(candidates, [](const Ref<Object>& p) { return !p; });
  if (candidates.empty()) {
    // More passengers than points: every point of the map has been used in this level, so
    // they are offered again.
    engine::Log::Warning(std::string("taxi: every ") + what + " point was used in this level; using them again");
    // Copied, so the full list survives the removals. An empty result after filtering means that
    // no point exists at all, and callers must cope with a null reference.
    candidates = all;
    std::erase_if(candidates, [](const Ref<Object>& p) { return !p; });
    if (candidates.empty()) return nullptr;
  }
  const glm::vec3 car = currentPlayer ? currentPlayer->GetTransform().Position() : glm::vec3(0.0f);
  auto sq = [&car](const Ref<Object>& p) {
    const glm::vec3 d = p->GetTransform().Position() - car;
    return glm::dot(d, d);
  };
  // Sorting puts the nearest point at index 0, which is the fallback when nothing is in range.
  std::stable_sort(candidates.begin(), candidates.end(), [&sq](const Ref<Object>& a, const Ref<Object>& b) { return sq(a) < sq(b); });
  ranged.clear();
  // Comparing squares avoids a root. With radius 50 and points at 30, 40 and 90, 900 and 1600 are
  // below 2500 but 8100 is not, so the draw is between the first two. With radius 20 none
  // qualifies and the point at 30 is taken.
  for (const Ref<Object>& p : candidates)
    if (sq(p) < radius * radius) ranged.push_back(p);
  const int i = ranged.empty() ? 0 : engine::Random::Range(0, static_cast<int>(ranged.size()));
  Ref<Object> chosen;
  if (ranged.empty()) {
    chosen = candidates[static_cast<std::size_t>(i)];
  } else {
    chosen = ranged[static_cast<std::size_t>(i)];
    ranged.erase(ranged.begin() + i);
  }
  // Removing the choice from the candidates is what keeps a point from coming up twice before the
  // list runs out.
  auto it = std::find(candidates.begin(), candidates.end(), chosen);
  if (it != candidates.end()) candidates.erase(it);
  return chosen;
}

// The delay applies only to the figure: the zone and the arrow are switched on at once, so the
// player can set off before the passenger stands there.
void TaxiMissionController::InitPassengerPickup(float time) {
  Level* level = currentLevel();
  Passenger* p = CurrentPassenger();
  if (!level || !p) return;
  p->pickPoint = ChoosePoint(pickPointsLevel, rangedPickPoints, pickPoints, level->pickDist, "pick-up");
  engine::Log::Debug("taxi level " + std::to_string(levelIndex) + ", passenger " + std::to_string(passengerIndex));
  Show(arrow, true);
  if (DirectionArrow* d = dirArrow.Get()) d->destination = p->pickPoint;
  Show(p->pickPoint, true);
  if (p->pickPoint) StartSequence(ChangeCustomerPos(SpotOf(p->pickPoint), time));
}

// The range is measured from where the car stands now, which is the pick-up stop when called from
// PassengerPick.
void TaxiMissionController::InitPassengerDrop() {
  Level* level = currentLevel();
  Passenger* p = CurrentPassenger();
  if (!level || !p) return;
  p->dropPoint = ChoosePoint(dropPointsLevel, rangedDropPoints, dropPoints, level->dropDist, "drop-off");
  Show(p->dropPoint, true);
  if (DirectionArrow* d = dirArrow.Get()) d->destination = p->dropPoint;
}

void TaxiMissionController::PassengerPick() {
  Show(fader, true);
  // While the screen fades the passenger heads for the door on the seat's side of the car.
  if (PassengerNPC* walker = Walker(); walker && currentPlayer) {
    const engine::Transform& car = currentPlayer->GetTransform();
    CarTaxiCtrl* taxi = currentPlayer->GetComponent<CarTaxiCtrl>();
    const Object* seat = taxi ? taxi->passengerSitPos.Get() : nullptr;
    // A negative x in the car's own space means the seat is on the left. A seat at x = -0.4 gives
    // side -1 and a goal 1.3 m to the left of the car's origin; without a seat the right side is
    // used.
    const float side = seat && car.InverseTransformPoint(seat->GetTransform().Position()).x < 0.0f ? -1.0f : 1.0f;
    walker->WalkTo(car.Position() + car.Right() * (side * kDoorOffset));
  }
  StartSequence(PassengerSitInCar(1));
  InitPassengerDrop();
}

void TaxiMissionController::PassengerDrop() { RideComplete(); }

void TaxiMissionController::RideComplete() {
  Level* level = currentLevel();
  Passenger* p = CurrentPassenger();
  if (!level || !p) return;
  Show(fader, true);
  // The spot is taken from the current passenger before passengerIndex moves on. The figure gets
  // there after 1 s, well ahead of the 10 s move to the next pick-up.
  StartSequence(ChangeCustomerPos(SpotOf(p->dropPoint), 1, true));
  // Needed when the car had no seat, because PassengerSitInCar then hid the figure for the ride.
  Show(npcPassenger, true);
  // With three passengers, index 2 is the last and completes the level.
  if (passengerIndex >= static_cast<int>(level->passengers.size()) - 1) {
    MissionComplete();
    return;
  }
  passengerIndex += 1;
  InitPassengerPickup(kNextPassengerDelay);
  // The callback compares this copy with ride_, so a level abandoned or restarted within the delay
  // does not change the look. The delay equals that of the move, so the new look comes with the
  // new place.
  const std::uint64_t ride = ride_;
  Invoke([this, ride] {
    if (ride == ride_) RandomNPC();
  }, kNextPassengerDelay);
  if (Passenger* next = CurrentPassenger()) Show(next->pickPoint, true);
}

void TaxiMissionController::MissionComplete() {
  engine::Log::Debug("Mission Complete");
  Show(arrow, false);
  // Hides the figure once it has had time to walk off: it is placed at the drop-off after 1 s, and
  // 5 m at the default 1.4 m/s takes about 3.6 s more.
  StartSequence(PassengerStateAfterTime(kNextPassengerDelay, false));
  const int count = static_cast<int>(taxiLevels.size());
  // Wraps after the last level: with three levels the index goes 0, 1, 2, 0.
  levelIndex = levelIndex < count - 1 ? levelIndex + 1 : 0;
  // Must precede InitLevel, which reads the level back from this stored value.
  progress::GlobalValue::SetTaxiLevel(levelIndex);
  InitLevel();
  if (GameController* gc = GameController::ins()) gc->MissionCompleteShow(true, 1);
}

void TaxiMissionController::MissionAbort() {
  // Cancels the pending moves, seating and look change before anything is hidden, so none of them
  // can act on the figure afterwards.
  ++ride_;
  Show(arrow, false);
  InitLevel();
  // The passenger list outlives InitLevel, so the zones chosen for this ride can still be found.
  // Passengers not yet reached have empty references, which Show ignores.
  if (Level* level = currentLevel())
    for (Passenger& p : level->passengers) {
      Show(p.pickPoint, false);
      Show(p.dropPoint, false);
    }
  // Otherwise walking_ would stay set and the figure could resume the old walk when shown again.
  if (PassengerNPC* walker = Walker()) walker->StopWalking();
  Show(npcPassenger, false);
  // A stop in progress ends with the ride: its zone was hidden under the car, which sends no
  // leave, so the indicator and the car's count are cleared here.
  Show(imgParking, false);
  if (CarTaxiCtrl* stop = currentPlayer ? currentPlayer->GetComponent<CarTaxiCtrl>() : nullptr) stop->fillAmount = 0.0f;
}

PassengerNPC* TaxiMissionController::Walker() {
  Object* npc = npcPassenger.Get();
  return npc ? npc->GetComponent<PassengerNPC>() : nullptr;
}

void TaxiMissionController::RandomNPC() {
  if (Object* npc = npcPassenger.Get())
    if (PassengerNPC* look = npc->GetComponent<PassengerNPC>()) look->RandomNPC();
}

// Parameters are taken by value because the coroutine outlives the caller's arguments. The figure
// and the spot are looked up after the wait, as either may have been destroyed meanwhile.
engine::Sequence TaxiMissionController::ChangeCustomerPos(Ref<Object> pos, float t, bool walkAway) {
  const std::uint64_t ride = ride_;
  co_await engine::WaitSeconds{t};
  Object* npc = npcPassenger.Get();
  Object* spot = pos.Get();
  if (ride != ride_ || !npc || !spot) co_return;
  if (animation::Animator* anim = npcPassengerAnim.Get()) anim->SetBool("sit", false);
  PassengerNPC* walker = Walker();
  if (walker) walker->StopWalking();
  // Detached from the seat first; as a child of the car the figure would be carried along when it
  // drives away.
  npc->GetTransform().SetParent(nullptr);
  npc->GetTransform().SetPositionAndRotation(spot->GetTransform().Position(), spot->GetTransform().Rotation());
  if (walkAway && walker && currentPlayer) {
    // Off the way the spot lies from the car (along the spot's facing when the car stands on it).
    glm::vec3 away = spot->GetTransform().Position() - currentPlayer->GetTransform().Position();
    away.y = 0.0f;
    // Closer than 0.5 m the direction from the car is unreliable, so the spot's facing is used,
    // flattened again in case the spot is tilted.
    if (glm::length(away) < 0.5f) away = spot->GetTransform().Forward();
    away.y = 0.0f;
    // Skips a zero vector, which cannot be normalized. With the car at the origin and the spot at
    // (3, 0, 4), the direction is (0.6, 0, 0.8) and the walk ends at (6, 0, 8).
    if (glm::length(away) > 1e-3f) walker->WalkTo(spot->GetTransform().Position() + glm::normalize(away) * kWalkAwayDistance);
  }
}

engine::Sequence TaxiMissionController::PassengerSitInCar(float /*t*/) {
  const std::uint64_t ride = ride_;
  // Counts real seconds, unlike the other two sequences, which wait with WaitSeconds.
  co_await engine::WaitRealSeconds{1};
  Object* npc = npcPassenger.Get();
  if (ride != ride_ || !npc) co_return;
  // The walk to the door must end before seating, or OnFrame would go on pulling the figure out of
  // the seat.
  if (PassengerNPC* walker = Walker()) walker->StopWalking();
  CarTaxiCtrl* taxi = currentPlayer ? currentPlayer->GetComponent<CarTaxiCtrl>() : nullptr;
  Object* seat = taxi ? taxi->passengerSitPos.Get() : nullptr;
  if (seat) {
    // A zero offset and the identity rotation make the figure match the seat exactly and follow
    // the car.
    npc->GetTransform().SetParent(&seat->GetTransform(), false);
    npc->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    npc->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (animation::Animator* anim = npcPassengerAnim.Get()) anim->SetBool("sit", true);
  } else {
    npc->SetActive(false);
  }
}

engine::Sequence TaxiMissionController::PassengerStateAfterTime(float time, bool state) {
  const std::uint64_t ride = ride_;
  co_await engine::WaitSeconds{time};
  if (ride != ride_) co_return;
  Show(npcPassenger, state);
}

// The lists of unused and in-range points are left out, since InitLevel and ChoosePoint rebuild
// them.
void TaxiMissionController::Describe(engine::TypeBuilder<TaxiMissionController>& t) {
  t.Field("currentPlayer", &TaxiMissionController::currentPlayer)
      .Field("levelIndex", &TaxiMissionController::levelIndex)
      .Field("passengerIndex", &TaxiMissionController::passengerIndex)
      .Field("taxiLevels", &TaxiMissionController::taxiLevels)
      .Field("pickPoints", &TaxiMissionController::pickPoints)
      .Field("dropPoints", &TaxiMissionController::dropPoints)
      .Field("npcPassenger", &TaxiMissionController::npcPassenger)
      .Field("npcPassengerAnim", &TaxiMissionController::npcPassengerAnim)
      .Field("fader", &TaxiMissionController::fader)
      .Field("arrow", &TaxiMissionController::arrow)
      .Field("dirArrow", &TaxiMissionController::dirArrow)
      .Field("imgParking", &TaxiMissionController::imgParking)
      .Field("imgParkFill", &TaxiMissionController::imgParkFill);
  t.Method("PreLevelStart", &TaxiMissionController::PreLevelStart)
      .Method("MissionAbort", &TaxiMissionController::MissionAbort)
      .Method("RandomNPC", &TaxiMissionController::RandomNPC);
}
