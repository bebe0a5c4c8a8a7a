/*
 * Emits and animates smoke puffs from a reusable pool of sphere objects. Each late frame first
 * ages the puffs in the air, then works out how many each sliding wheel owes and calls Emit for
 * the whole ones. Finished puffs are deactivated, not destroyed, so Emit can take them again. The
 * fractions owed live in due_ between frames.
 */
#include "platform/effects/TyreSmoke.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleWheel.h"

namespace effects {

void TyreSmoke::OnLateFrame() {
  const auto dt = static_cast<float>(engine::Time::DeltaTime());
  // Ageing runs before the suppression check, so puffs already in the air finish fading after the
  // effect is switched off. New puffs are first aged on the next frame.
  Age(dt);
  if (vehicle::VehicleSettings::ParticlesSuppressed() || dt <= 0) {
    due_.clear();
    return;
  }
  std::map<const void*, float> due; // only wheels sliding now keep what they owe
  for (vehicle::VehicleController* car : vehicle::VehicleController::Enabled(GetEngine())) {
    const glm::vec3 up = car->GetTransform().Up();
    for (const vehicle::VehicleWheel* wheel : car->Wheels()) {
      if (!wheel->IsGrounded() || wheel->Slip() < minSlip) continue;
      float& owed = due[wheel];
      // At 10 puffs per second a 0.25 s frame adds 2.5: two puffs leave now and 0.5 is carried
      // over. A wheel that has just begun to slide starts from 0.
      owed = due_[wheel] + dt * puffsPerSecond;
      for (; owed >= 1.0f; owed -= 1.0f) Emit(wheel->GroundPoint() + up * (startSize * 0.5f));
    }
  }
  // Wheels that did not slide this frame drop out here, so their fractions are lost and no stale
  // wheel address stays behind.
  due_.swap(due);
}

void TyreSmoke::Emit(const glm::vec3& at) {
  // This also keeps the search for the oldest puff from running on an empty pool.
  if (maxPuffs <= 0) return;
  // A free puff, else a new one while the pool has room, else the oldest.
  Puff* puff = nullptr;
  for (Puff& p : puffs_)
    if (!p.live && p.object) {
      puff = &p;
      break;
    }
  if (!puff && static_cast<int>(puffs_.size()) < maxPuffs) {
    engine::Object* o = GetEngine().CreateObject("Puff");
    o->GetTransform().SetParent(&GetTransform(), false);
    auto* r = o->AddComponent<render::MeshRenderer>();
    r->mesh = "Sphere";
    r->castShadows = false;
    r->receiveShadows = false;
    // The pointer is taken after the vector has grown, since growth may move the puffs.
    puff = &puffs_.emplace_back();
    puff->object = o;
  }
  if (!puff) {
    // Reached only when no puff is free and the pool is full; the greatest age marks the oldest.
    puff = &*std::max_element(puffs_.begin(), puffs_.end(), [](const Puff& a, const Puff& b) { return a.age < b.age; });
    if (!puff->object) return;
  }
  puff->live = true;
  // A reused puff still has its old age, place, size and faded colour, so all are reset before it
  // is shown.
  puff->age = 0;
  puff->velocity = {engine::Random::Range(-driftSpeed, driftSpeed), riseSpeed, engine::Random::Range(-driftSpeed, driftSpeed)};
  engine::Object& o = *puff->object;
  o.GetTransform().SetPosition(at);
  o.GetTransform().SetLocalScale(glm::vec3(startSize));
  if (auto* r = o.GetComponent<render::MeshRenderer>()) r->color = color;
  o.SetActive(true);
}

void TyreSmoke::Age(float dt) {
  for (Puff& p : puffs_) {
    engine::Object* o = p.object.Get();
    if (!p.live || !o) continue;
    p.age += dt;
    // A lifetime of zero or less ends the puff at its first ageing and avoids the division.
    const float t = lifetime > 0 ? p.age / lifetime : 1.0f;
    if (t >= 1.0f) {
      p.live = false;
      o->SetActive(false);
      continue;
    }
    engine::Transform& tr = o->GetTransform();
    tr.SetPosition(tr.Position() + p.velocity * dt);
    // Halfway through its life a default puff measures 0.4 + 1.4 * 0.5 = 1.1 and its alpha has
    // dropped from 0.5 to 0.25.
    tr.SetLocalScale(glm::vec3(startSize + (endSize - startSize) * t));
    if (auto* r = o->GetComponent<render::MeshRenderer>()) r->color = {color.r, color.g, color.b, color.a * (1.0f - t)};
  }
}

int TyreSmoke::LivePuffs() const {
  return static_cast<int>(std::count_if(puffs_.begin(), puffs_.end(), [](const Puff& p) { return p.live; }));
}

// Only the tuning values are described; the pool and the fractions owed are run-time state.
void TyreSmoke::Describe(engine::TypeBuilder<TyreSmoke>& t) {
  t.Field("maxPuffs", &TyreSmoke::maxPuffs)
      .Field("puffsPerSecond", &TyreSmoke::puffsPerSecond)
      .Field("minSlip", &TyreSmoke::minSlip)
      .Field("lifetime", &TyreSmoke::lifetime)
      .Field("startSize", &TyreSmoke::startSize)
      .Field("endSize", &TyreSmoke::endSize)
      .Field("riseSpeed", &TyreSmoke::riseSpeed)
      .Field("driftSpeed", &TyreSmoke::driftSpeed)
      .Field("color", &TyreSmoke::color);
}

} // namespace effects
