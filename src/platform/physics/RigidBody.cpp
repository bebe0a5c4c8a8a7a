/*
 * Keeps a body's settings in the component and its motion and queued forces in a record owned by
 * the physics world. Setters store the value first, then have the world apply it, either at once
 * or by a rebuild at the next flush. Velocities go to the record and, while the body is in Bullet,
 * to Bullet as well; forces are only summed in the record for the next step. The record is
 * obtained once, on construction or first enabling, and handed back on destruction. Without a
 * world the record is null, which the motion methods check before use.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Object.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {
namespace {

// A set bit gives 0 on its axis, so multiplying by the result removes locked motion: with just
// kLockPositionY set, LinearFreedom returns (1, 0, 1).
glm::vec3 Factor(std::uint32_t locks, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return {locks & x ? 0.0f : 1.0f, locks & y ? 0.0f : 1.0f, locks & z ? 0.0f : 1.0f};
}

} // namespace

glm::vec3 LinearFreedom(std::uint32_t locks) { return Factor(locks, kLockPositionX, kLockPositionY, kLockPositionZ); }

glm::vec3 AngularFreedom(std::uint32_t locks) { return Factor(locks, kLockRotationX, kLockRotationY, kLockRotationZ); }

// A body made while a world runs gets its record at once, so motion and forces set before it is
// first enabled wait in the record for its first step.
RigidBody::RigidBody() { JoinWorld(); }

RigidBody::~RigidBody() { LeaveWorld(); }

void RigidBody::Describe(engine::TypeBuilder<RigidBody>& t) {
  t.Field("mass", &RigidBody::mass_)
      .Field("drag", &RigidBody::drag_)
      .Field("angularDrag", &RigidBody::angularDrag_)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("isKinematic", &RigidBody::isKinematic_)
      .Field("constraints", &RigidBody::locks_)
      .Field("centerOfMass", &RigidBody::centerOfMass_)
      .Field("continuousDetection", &RigidBody::continuous_);
}

// Called from the constructor and again on enabling: the early return keeps it to one record, and
// a body made before any world ran gets its chance on the second call.
void RigidBody::JoinWorld() {
  if (world_) return;
  world_ = PhysicsWorld::Current();
  if (world_) record_ = &world_->Add(*this);
}

// Clearing both pointers makes a second call harmless and turns later calls on the world into
// no-ops.
void RigidBody::LeaveWorld() {
  if (!world_) return;
  world_->Release(*record_);
  world_ = nullptr;
  record_ = nullptr;
}

void RigidBody::OnEnabled() {
  JoinWorld();
  if (world_) world_->Enable(*record_);
}

void RigidBody::OnDisabled() {
  if (world_) world_->Disable(*record_);
}

// The record is removed from the world but not handed back: record_ stays set until the destructor
// calls LeaveWorld.
void RigidBody::OnDestroyed() {
  if (world_) world_->Remove(*record_);
}

btRigidBody* RigidBody::Bullet() const { return record_ && record_->joined ? record_->body.get() : nullptr; }

bool RigidBody::InWorld() const { return record_ && record_->joined; }

// Goes by inBullet, where Bullet() and InWorld() go by joined. The motion methods use this one
// because they write straight to Bullet's body.
btRigidBody* RigidBody::Live() const { return record_ && record_->inBullet ? record_->body.get() : nullptr; }

void RigidBody::Rebuild() {
  if (world_) world_->Rebuild(*record_);
}

void RigidBody::SettingsChanged() {
  if (world_) world_->SettingsChanged(*record_);
}

// --- Settings --------------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
  // Kept above zero because Bullet treats a body of mass 0 as static.
  mass_ = std::max(mass, 0.001f);
  SettingsChanged();
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  SettingsChanged();
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  SettingsChanged();
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  SettingsChanged();
  // A sleeping body is not moved by the step, so without waking it the new gravity setting would
  // not show.
  if (btRigidBody* body = Live()) body->activate(true);
}

void RigidBody::SetKinematic(bool kinematic) {
  // Setting the same value again must not cost a rebuild.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  Rebuild();
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
  centerOfMass_ = local;
  // Bullet puts a body's origin at its centre of mass, so moving the centre means placing the
  // shape anew.
  Rebuild();
}

void RigidBody::SetContinuousDetection(bool on) {
  continuous_ = on;
  SettingsChanged();
}

void RigidBody::SetKeepAwake(bool on) {
  keepAwake_ = on;
  SettingsChanged();
}

glm::vec3 RigidBody::WorldCenterOfMass() const { return GetTransform().TransformPoint(centerOfMass_); }

void RigidBody::SetLocks(std::uint32_t locks) {
  locks_ = locks & kLockAll;
  SettingsChanged();
}

// --- Motion ----------------------------------------------------------------------------------
// Without a physics world in the run there is no motion to keep: reads are zero, writes ignored.

glm::vec3 RigidBody::Velocity() const {
  // Bullet holds the current value while it simulates the body; the record answers while the body
  // is out of it.
  if (const btRigidBody* body = Live()) return ToGlm(body->getLinearVelocity());
  return record_ ? record_->velocity : glm::vec3(0.0f);
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (isKinematic_ || !record_) return;
  // With Y locked, (3, 4, 0) is stored as (3, 0, 0). The record is written even when Bullet has no
  // body yet, so the value waits there.
  record_->velocity = velocity * LinearFreedom(locks_);
  if (btRigidBody* body = Live()) {
    body->setLinearVelocity(ToBullet(record_->velocity));
    // Setting a zero velocity does not wake a sleeping body.
    if (record_->velocity != glm::vec3(0.0f)) body->activate(true);
  }
}

glm::vec3 RigidBody::AngularVelocity() const {
  if (const btRigidBody* body = Live()) return ToGlm(body->getAngularVelocity());
  return record_ ? record_->angularVelocity : glm::vec3(0.0f);
}

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (isKinematic_ || !record_) return;
  record_->angularVelocity = velocity * AngularFreedom(locks_);
  if (btRigidBody* body = Live()) {
    body->setAngularVelocity(ToBullet(record_->angularVelocity));
    if (record_->angularVelocity != glm::vec3(0.0f)) body->activate(true);
  }
}

// The turning part is the cross product of the spin and the arm from the centre of mass: a spin of
// (0, 2, 0) and an arm of (1, 0, 0) add (0, 0, -2).
glm::vec3 RigidBody::PointVelocity(const glm::vec3& worldPoint) const {
  return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

// Only sums into the record. The per-mass kinds are converted with the mass at the time of the
// call: an acceleration of 3 on a mass of 2 adds a force of 6, and a later SetMass does not
// rescale it.
void RigidBody::AddForce(const glm::vec3& force, ForceMode kind) {
  if (isKinematic_ || !record_) return;
  BodyRecord& r = *record_;
  switch (kind) {
    case ForceMode::Force: r.force += force; break;
    case ForceMode::Acceleration: r.force += force * mass_; break;
    case ForceMode::Impulse: r.impulse += force; break;
    case ForceMode::VelocityChange: r.impulse += force * mass_; break;
  }
}

void RigidBody::AddRelativeForce(const glm::vec3& localForce, ForceMode kind) {
  AddForce(GetTransform().Rotation() * localForce, kind);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode kind) {
  if (isKinematic_ || !record_) return;
  BodyRecord& r = *record_;
  // Acceleration and velocity change scale by the body's inertia, not its mass.
  auto byInertia = [&](const glm::vec3& v) {
    const btRigidBody* body = Live();
    // There is no inertia tensor to read while the body is out of Bullet, so the mass stands in
    // for it.
    if (!body) return v * mass_;
    const btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
    return ToGlm(inertia * ToBullet(v));
  };
  switch (kind) {
    case ForceMode::Force: r.torque += torque; break;
    case ForceMode::Acceleration: r.torque += byInertia(torque); break;
    case ForceMode::Impulse: r.angularImpulse += torque; break;
    case ForceMode::VelocityChange: r.angularImpulse += byInertia(torque); break;
  }
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode kind) {
  if (isKinematic_ || !record_) return;
  BodyRecord& r = *record_;
  const bool perMass = kind == ForceMode::Acceleration || kind == ForceMode::VelocityChange;
  const glm::vec3 f = perMass ? force * mass_ : force;
  // Uses the force already scaled by mass, so push and turn agree: mass 2 and an acceleration of
  // (0, 0, 3) one unit along x from the centre give a force of (0, 0, 6) and a torque of (0, -6,
  // 0).
  const glm::vec3 torque = glm::cross(worldPoint - WorldCenterOfMass(), f);
  if (kind == ForceMode::Force || kind == ForceMode::Acceleration) {
    r.force += f;
    r.torque += torque;
  } else {
    r.impulse += f;
    r.angularImpulse += torque;
  }
}

void RigidBody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
  engine::Transform& t = GetTransform();
  t.SetPositionAndRotation(position, rotation);
  // Picked up as a moved transform at the next step; queries before it see the new pose too.
  btRigidBody* body = Live();
  if (body && !isKinematic_) {
    // Bullet's frame sits at the centre of mass, not at the object's origin. It is computed after
    // the transform was set, so it uses the new pose.
    const btTransform frame = ToBullet(t.TransformPoint(centerOfMass_), t.Rotation());
    body->setWorldTransform(frame);
    // Bullet interpolates from this second pose, which would otherwise still be the old one.
    body->setInterpolationWorldTransform(frame);
    body->activate(true);
    // Rays and overlaps find objects by their bounds, so stale ones would leave the body findable
    // at its old place.
    world_->Bullet().updateSingleAabb(body);
    record_->version = t.Version();
  }
}

bool RigidBody::IsSleeping() const {
  const btRigidBody* body = Live();
  return body && !body->isActive();
}

void RigidBody::WakeUp() {
  if (!record_) return;
  // Cancels a Sleep still waiting for the next step.
  record_->sleepAsked = false;
  if (btRigidBody* body = Live()) body->activate(true);
}

void RigidBody::Sleep() {
  // Only a request: IsSleeping can still be false until the step acts on it.
  if (!isKinematic_ && record_) record_->sleepAsked = true;
}

} // namespace physics
