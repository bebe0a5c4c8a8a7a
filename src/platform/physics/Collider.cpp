#include "platform/physics/Collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Object.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

Collider::Collider() = default;

Collider::~Collider() {
  if (world_) world_->Forget(*this);
}

void Collider::OnEnabled() {
  if (!world_) world_ = PhysicsWorld::Current();
  if (!world_) return; // no physics in this run
  wanted_ = true;
  world_->RequestCollider(*this);
}

void Collider::OnDisabled() {
  if (world_) world_->Leave(*this);
}

void Collider::OnDestroyed() {
  if (world_) world_->Forget(*this);
}

void Collider::Changed() {
  if (world_ && wanted_) world_->RequestCollider(*this);
}

void Collider::ShapeChanged() {
  dirty_ = true;
  Changed();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void Collider::SetFriction(float friction) {
  friction_ = std::max(0.0f, friction);
  ShapeChanged();
}

void Collider::SetBounciness(float bounciness) {
  bounciness_ = std::clamp(bounciness, 0.0f, 1.0f);
  ShapeChanged();
}

const std::string& Collider::Tag() const { return GetObject().Tag(); }

bool Collider::CompareTag(const std::string& tag) const { return GetObject().CompareTag(tag); }

} // namespace physics
