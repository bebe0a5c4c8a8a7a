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

void TyreSmoke::FindCars() {
  cars_.clear();
  for (vehicle::VehicleController* car : GetEngine().FindComponents<vehicle::VehicleController>()) cars_.emplace_back(car);
  due_.clear();
}

void TyreSmoke::OnLateFrame() {
  const auto dt = static_cast<float>(engine::Time::DeltaTime());
  Age(dt);
  findIn_ -= engine::Time::UnscaledDeltaTime();
  if (findIn_ <= 0) {
    FindCars();
    findIn_ = 0.5;
  }
  if (vehicle::VehicleSettings::ParticlesSuppressed() || dt <= 0) return;
  for (const auto& ref : cars_) {
    vehicle::VehicleController* car = ref.Get();
    if (!car || !car->IsEffectivelyEnabled()) continue;
    const glm::vec3 up = car->GetTransform().Up();
    for (const vehicle::VehicleWheel* wheel : car->Wheels()) {
      if (!wheel->IsGrounded() || wheel->Slip() < minSlip) {
        due_.erase(wheel);
        continue;
      }
      float& due = due_[wheel];
      due += dt * puffsPerSecond;
      const glm::vec3 contact = wheel->ModelTransform().Position() - up * wheel->Radius();
      for (; due >= 1.0f; due -= 1.0f) Emit(contact + up * (startSize * 0.5f));
    }
  }
}

void TyreSmoke::Emit(const glm::vec3& at) {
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
    puff = &puffs_.emplace_back();
    puff->object = o;
  }
  if (!puff) {
    puff = &*std::max_element(puffs_.begin(), puffs_.end(), [](const Puff& a, const Puff& b) { return a.age < b.age; });
    if (!puff->object) return;
  }
  puff->live = true;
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
    const float t = lifetime > 0 ? p.age / lifetime : 1.0f;
    if (t >= 1.0f) {
      p.live = false;
      o->SetActive(false);
      continue;
    }
    engine::Transform& tr = o->GetTransform();
    tr.SetPosition(tr.Position() + p.velocity * dt);
    tr.SetLocalScale(glm::vec3(startSize + (endSize - startSize) * t));
    if (auto* r = o->GetComponent<render::MeshRenderer>()) r->color = {color.r, color.g, color.b, color.a * (1.0f - t)};
  }
}

int TyreSmoke::LivePuffs() const {
  return static_cast<int>(std::count_if(puffs_.begin(), puffs_.end(), [](const Puff& p) { return p.live; }));
}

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
