/*
 * Ties a collider component's life to its record in the physics world. The first enable finds the
 * running world and obtains the record; later enables, disables and shape changes are passed on
 * through it, and the destructor hands it back. With no world the record stays null and the
 * setters just store their values.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Object.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

Collider::Collider() = default;

Collider::~Collider() { LeaveWorld(); }

void Collider::JoinWorld() {
  if (world_) return;
  world_ = PhysicsWorld::Current();
  if (world_) record_ = &world_->Add(*this);
}

void Collider::OnEnabled() {
  JoinWorld();
  if (world_) world_->Enable(*record_); // else no physics in this run
}

void Collider::OnDisabled() {
  if (world_) world_->Disable(*record_);
}

void Collider::OnDestroyed() {
  // The record is still held after this; the destructor gives it back.
  if (world_) world_->Remove(*record_);
}

void Collider::LeaveWorld() {
  if (!world_) return;
  world_->Release(*record_);
  world_ = nullptr;
  record_ = nullptr;
}

RigidBody* Collider::AttachedBody() const {
  // A collider that has been switched off reports no body, even if its owner pointer is still set.
  return record_ && record_->joined && record_->owner ? record_->owner->self : nullptr;
}

bool Collider::InWorld() const { return record_ && record_->joined; }

void Collider::ShapeChanged() {
  if (world_) world_->ShapeChanged(*record_);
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

// Needs no rebuild, since the layer is a filter value and not part of the shape.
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
