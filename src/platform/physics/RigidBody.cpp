#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Object.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {
namespace {

// Drag as a decay rate per second onto Bullet's damping (the fraction lost per second).
btScalar DampingFor(float drag) { return static_cast<btScalar>(1.0 - std::exp(-static_cast<double>(std::max(drag, 0.0f)))); }

glm::vec3 Factor(std::uint32_t locks, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  return {locks & x ? 0.0f : 1.0f, locks & y ? 0.0f : 1.0f, locks & z ? 0.0f : 1.0f};
}

} // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (world_) world_->Forget(*this);
}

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

void RigidBody::OnEnabled() {
  if (!world_) world_ = PhysicsWorld::Current();
  if (!world_) return;
  wanted_ = true;
  world_->RequestBody(*this);
}

void RigidBody::OnDisabled() {
  if (world_) world_->Leave(*this);
}

void RigidBody::OnDestroyed() {
  if (world_) world_->Forget(*this);
}

btRigidBody* RigidBody::Bullet() const { return joined_ ? body_.get() : nullptr; }

void RigidBody::Rebuild() {
  dirty_ = true;
  if (world_ && wanted_) world_->RequestBody(*this);
}

void RigidBody::ApplySettings() {
  if (!body_) return;
  btRigidBody& body = *body_;
  body.setDamping(DampingFor(drag_), DampingFor(angularDrag_));
  if (isKinematic_) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    if (inBullet_) body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    btVector3 inertia(1, 1, 1);
    if (!parts_.empty() && body.getCollisionShape()) body.getCollisionShape()->calculateLocalInertia(mass_, inertia);
    else inertia *= btScalar(0.4) * mass_; // a body without colliders: a unit ball's inertia
    body.setMassProps(mass_, inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    body.updateInertiaTensor();
    if (inBullet_ && body.getActivationState() == DISABLE_DEACTIVATION && !keepAwake_)
      body.forceActivationState(ACTIVE_TAG);
    if (inBullet_ && keepAwake_) body.forceActivationState(DISABLE_DEACTIVATION);
  }
  body.setLinearFactor(ToBullet(Factor(locks_, kLockPositionX, kLockPositionY, kLockPositionZ)));
  body.setAngularFactor(ToBullet(Factor(locks_, kLockRotationX, kLockRotationY, kLockRotationZ)));
  ZeroLockedVelocity();
  if (inBullet_ && !isKinematic_) {
    if (useGravity_) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world_->Bullet().getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }
  if (continuous_ && !parts_.empty() && body.getCollisionShape()) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btScalar smallest = std::max(btScalar(0.01), std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * btScalar(0.8));
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
  if (!parts_.empty()) {
    body.setFriction(parts_.front()->Friction());
    body.setRestitution(parts_.front()->Bounciness());
  }
}

void RigidBody::ZeroLockedVelocity() {
  const glm::vec3 linear = Factor(locks_, kLockPositionX, kLockPositionY, kLockPositionZ);
  const glm::vec3 angular = Factor(locks_, kLockRotationX, kLockRotationY, kLockRotationZ);
  velocity_ *= linear;
  angularVelocity_ *= angular;
  if (body_) {
    body_->setLinearVelocity(body_->getLinearVelocity() * ToBullet(linear));
    body_->setAngularVelocity(body_->getAngularVelocity() * ToBullet(angular));
  }
}

void RigidBody::ApplyQueuedForces() {
  if (sleepAsked_) {
    sleepAsked_ = false;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
  }
  const glm::vec3 zero(0.0f);
  if (force_ == zero && torque_ == zero && impulse_ == zero && angularImpulse_ == zero) return;
  btRigidBody& body = *body_;
  body.activate(true);
  body.applyCentralForce(ToBullet(force_));
  body.applyTorque(ToBullet(torque_));
  body.applyCentralImpulse(ToBullet(impulse_));
  body.applyTorqueImpulse(ToBullet(angularImpulse_));
  force_ = torque_ = impulse_ = angularImpulse_ = zero;
}

// --- Settings --------------------------------------------------------------------------------

void RigidBody::SetMass(float mass) {
  mass_ = std::max(mass, 0.001f);
  if (inBullet_) ApplySettings();
}

void RigidBody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (inBullet_) ApplySettings();
}

void RigidBody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (inBullet_) ApplySettings();
}

void RigidBody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (inBullet_) {
    ApplySettings();
    body_->activate(true);
  }
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  Rebuild();
}

void RigidBody::SetCenterOfMass(const glm::vec3& local) {
  centerOfMass_ = local;
  Rebuild();
}

void RigidBody::SetContinuousDetection(bool on) {
  continuous_ = on;
  if (inBullet_) ApplySettings();
}

void RigidBody::SetKeepAwake(bool on) {
  keepAwake_ = on;
  if (inBullet_) ApplySettings();
}

glm::vec3 RigidBody::WorldCenterOfMass() const { return GetTransform().TransformPoint(centerOfMass_); }

void RigidBody::SetLocks(std::uint32_t locks) {
  locks_ = locks & kLockAll;
  if (inBullet_) ApplySettings();
  else ZeroLockedVelocity();
}

// --- Motion ----------------------------------------------------------------------------------

glm::vec3 RigidBody::Velocity() const { return inBullet_ ? ToGlm(body_->getLinearVelocity()) : velocity_; }

void RigidBody::SetVelocity(const glm::vec3& velocity) {
  if (isKinematic_) return;
  velocity_ = velocity * Factor(locks_, kLockPositionX, kLockPositionY, kLockPositionZ);
  if (inBullet_) {
    body_->setLinearVelocity(ToBullet(velocity_));
    if (velocity_ != glm::vec3(0.0f)) body_->activate(true);
  }
}

glm::vec3 RigidBody::AngularVelocity() const { return inBullet_ ? ToGlm(body_->getAngularVelocity()) : angularVelocity_; }

void RigidBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (isKinematic_) return;
  angularVelocity_ = velocity * Factor(locks_, kLockRotationX, kLockRotationY, kLockRotationZ);
  if (inBullet_) {
    body_->setAngularVelocity(ToBullet(angularVelocity_));
    if (angularVelocity_ != glm::vec3(0.0f)) body_->activate(true);
  }
}

glm::vec3 RigidBody::PointVelocity(const glm::vec3& worldPoint) const {
  return Velocity() + glm::cross(AngularVelocity(), worldPoint - WorldCenterOfMass());
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode kind) {
  if (isKinematic_) return;
  switch (kind) {
    case ForceMode::Force: force_ += force; break;
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: impulse_ += force; break;
    case ForceMode::VelocityChange: impulse_ += force * mass_; break;
  }
}

void RigidBody::AddRelativeForce(const glm::vec3& localForce, ForceMode kind) {
  AddForce(GetTransform().Rotation() * localForce, kind);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode kind) {
  if (isKinematic_) return;
  // Acceleration and velocity change scale by the body's inertia, not its mass.
  auto byInertia = [&](const glm::vec3& v) {
    if (!inBullet_) return v * mass_;
    const btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
    return ToGlm(inertia * ToBullet(v));
  };
  switch (kind) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += byInertia(torque); break;
    case ForceMode::Impulse: angularImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularImpulse_ += byInertia(torque); break;
  }
}

void RigidBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode kind) {
  if (isKinematic_) return;
  const bool perMass = kind == ForceMode::Acceleration || kind == ForceMode::VelocityChange;
  const glm::vec3 f = perMass ? force * mass_ : force;
  const glm::vec3 torque = glm::cross(worldPoint - WorldCenterOfMass(), f);
  if (kind == ForceMode::Force || kind == ForceMode::Acceleration) {
    force_ += f;
    torque_ += torque;
  } else {
    impulse_ += f;
    angularImpulse_ += torque;
  }
}

void RigidBody::Teleport(const glm::vec3& position, const glm::quat& rotation) {
  engine::Transform& t = GetTransform();
  t.SetPositionAndRotation(position, rotation);
  // Picked up as a moved transform at the next step; queries before it see the new pose too.
  if (inBullet_ && world_ && !isKinematic_) {
    const btTransform frame = ToBullet(t.TransformPoint(centerOfMass_), t.Rotation());
    body_->setWorldTransform(frame);
    body_->setInterpolationWorldTransform(frame);
    body_->activate(true);
    world_->Bullet().updateSingleAabb(body_.get());
    version_ = t.Version();
  }
}

bool RigidBody::IsSleeping() const { return inBullet_ && !body_->isActive(); }

void RigidBody::WakeUp() {
  sleepAsked_ = false;
  if (inBullet_) body_->activate(true);
}

void RigidBody::Sleep() {
  if (!isKinematic_) sleepAsked_ = true;
}

} // namespace physics
