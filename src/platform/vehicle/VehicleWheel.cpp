/*
 * Holds one wheel's dimensions and mount point and copies radius and suspension length into
 * Bullet's wheel record. The mount comes from the node's local place in OnCreated or Setup;
 * VehicleController supplies the record through Attach, and until then changes stay in the
 * component.
 */
#include "platform/vehicle/VehicleWheel.h"

#include <algorithm>

#include <BulletDynamics/Vehicle/btWheelInfo.h>

#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vehicle {

void VehicleWheel::Describe(engine::TypeBuilder<VehicleWheel>& t) {
  t.Field("front", &VehicleWheel::front_)
      .Field("radius", &VehicleWheel::radius_)
      .Field("suspensionDistance", &VehicleWheel::suspensionDistance_)
      .Field("camber", &VehicleWheel::camber_);
}

// A node at y 0.34 with 0.2 of suspension gets its mount at 0.54. The guard keeps a later call
// from taking a node already moved by the suspension as the rest position.
void VehicleWheel::OnCreated() {
  if (mounted_) return;
  const engine::Transform& t = GetTransform();
  mountPosition_ = t.LocalPosition() + glm::vec3(0, suspensionDistance_, 0);
  restRotation_ = t.LocalRotation();
  suspensionLength_ = suspensionDistance_;
  mounted_ = true;
}

void VehicleWheel::Setup(bool front, float radius, float suspensionDistance) {
  front_ = front;
  radius_ = std::max(radius, 0.05f);
  suspensionDistance_ = suspensionDistance <= 0 ? 0.05f : suspensionDistance;
  mounted_ = false;
  OnCreated();
  ApplyToBullet();
}

engine::Transform& VehicleWheel::ModelTransform() const { return GetTransform(); }

void VehicleWheel::SetRadius(float radius) {
  radius_ = std::max(radius, 0.05f);
  ApplyToBullet();
}

// The mount stays put: going from 0.2 to 0.3 lets the wheel hang 0.1 lower.
void VehicleWheel::SetSuspensionDistance(float distance) {
  suspensionDistance_ = distance <= 0 ? 0.05f : distance;
  ApplyToBullet();
}

glm::vec3 VehicleWheel::GroundPoint() const {
  const glm::vec3 up = controller_ ? controller_->GetTransform().Up() : glm::vec3(0.0f, 1.0f, 0.0f);
  return ModelTransform().Position() - up * radius_;
}

bool VehicleWheel::LeavesSkidMark() const {
  return grounded_ && slip_ > 0.25f && !VehicleSettings::SkidMarksSuppressed();
}

// The record is borrowed. Bullet's raycast vehicle keeps its wheels in a growable array, so a
// pointer taken before a later addWheel can go stale.
void VehicleWheel::Attach(VehicleController* car, btWheelInfo* info) {
  controller_ = car;
  info_ = info;
  ApplyToBullet();
}

void VehicleWheel::ApplyToBullet() {
  if (!info_) return;
  info_->m_wheelsRadius = radius_;
  info_->m_suspensionRestLength1 = suspensionDistance_;
  // The wheel may go all the way up to its mount, and hangs at most at the rest length.
  info_->m_maxSuspensionTravelCm = suspensionDistance_ * 100.0f;
}

} // namespace vehicle
