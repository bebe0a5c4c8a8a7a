/*
 * Runs the Bullet world in step with the engine's objects. A step applies queued changes, copies
 * moved transforms and queued forces into Bullet, advances it once, copies dynamic poses back and
 * then sends events. Transform version numbers tell the two copy passes which poses changed
 * outside physics. A lock is held from the Bullet step until the events are out, and a second
 * flush then applies what the handlers asked for.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsWorldInternals.h"

namespace physics {

using namespace internal;

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& settings) : bt_(std::make_unique<Bullets>()) {
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  bt_->world.setGravity(ToBullet(settings.gravity));
  bt_->world.getSolverInfo().m_numIterations = settings.solverIterations;
  // Static scenery keeps its box until it is moved; we update moved objects ourselves.
  bt_->world.setForceUpdateAllAabbs(false);
}

// The records are declared after bt_ and so are freed before it. Anything still in Bullet must be
// taken out here, or the Bullet world would be left with pointers to freed objects.
PhysicsWorld::~PhysicsWorld() {
  // The engine tears every object down before its systems, so every component has handed its
  // record back by now; leave no Bullet object behind in any case.
  for (ColliderRecord* c : standalone_)
    if (c->objectInBullet) {
      bt_->world.removeCollisionObject(c->object.get());
      c->objectInBullet = false;
    }
  for (BodyRecord* b : bodies_)
    if (b->inBullet) {
      bt_->world.removeRigidBody(b->body.get());
      b->inBullet = false;
    }
}

PhysicsWorld* PhysicsWorld::Current() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  return engine::Engine::Current().GetSystem<PhysicsWorld>();
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(bt_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  bt_->world.setGravity(ToBullet(gravity));
  // Bullet's own setGravity passes the new value only to active bodies, so sleeping ones get it
  // here and are woken to react to it.
  for (BodyRecord* b : bodies_)
    if (b->inBullet && b->self->UseGravity() && !b->self->IsKinematic()) {
      b->body->setGravity(ToBullet(gravity));
      b->body->activate(true);
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return bt_->world; }

int PhysicsWorld::ColliderCount() const {
  int n = static_cast<int>(standalone_.size());
  for (const BodyRecord* b : bodies_) n += static_cast<int>(b->parts.size());
  return n;
}

// ---------------------------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(double fixedDelta) {
  Flush();
  PushPoses();
  locked_ = true;
  const auto dt = static_cast<btScalar>(fixedDelta);
  // With zero sub-steps Bullet advances once by exactly dt and carries no leftover time to the
  // next call.
  bt_->world.stepSimulation(dt, 0, dt);
  PullPoses();
  Gather();
  Dispatch();
  // Unlocked before the flush, which does nothing while events are being sent.
  locked_ = false;
  Flush();
  ++steps_;
}

void PhysicsWorld::PushPoses() {
  for (BodyRecord* b : bodies_) {
    if (!b->inBullet) continue;
    const RigidBody& rb = *b->self;
    btRigidBody& body = *b->body;
    const std::uint64_t version = rb.GetTransform().Version();
    if (version != b->version) {
      body.setWorldTransform(BodyFrame(rb));
      // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives
      // the velocity it pushes others with from the two. A dynamic one is teleported.
      if (!rb.IsKinematic()) {
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
      }
      bt_->world.updateSingleAabb(&body);
      b->version = version;
    }
    if (!rb.IsKinematic()) ApplyQueuedForces(*b);
    // Both values are read after the queued forces went in, so a body woken by them counts as
    // active and a queued impulse already shows in the velocity.
    b->activeBeforeStep = body.isActive();
    b->preStepVelocity = ToGlm(body.getLinearVelocity());
  }
  for (ColliderRecord* c : standalone_) {
    if (!c->objectInBullet) continue;
    const engine::Transform& t = c->self->GetTransform();
    const std::uint64_t version = t.Version();
    if (version == c->version) continue;
    c->version = version;
    // A new scale needs new pieces, but the rebuild is only queued: this step still uses the old
    // shape at the new pose.
    if (AbsScale(t) != c->builtScale) {
      c->dirty = true;
      Request(*c); // rebuilt at the next flush
    }
    c->object->setWorldTransform(ColliderFrame(*c->self) * StandaloneOffset(c->pieces));
    bt_->world.updateSingleAabb(c->object.get());
  }
}

void PhysicsWorld::ApplyQueuedForces(BodyRecord& b) {
  btRigidBody& body = *b.body;
  // Sleep comes before the forces, so a push queued for the same step wakes the body again,
  // starting from rest.
  if (b.sleepAsked) {
    b.sleepAsked = false;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
  }
  const glm::vec3 zero(0.0f);
  // Without this return, activate would wake every resting body on each step.
  if (b.force == zero && b.torque == zero && b.impulse == zero && b.angularImpulse == zero) return;
  body.activate(true);
  body.applyCentralForce(ToBullet(b.force));
  body.applyTorque(ToBullet(b.torque));
  body.applyCentralImpulse(ToBullet(b.impulse));
  body.applyTorqueImpulse(ToBullet(b.angularImpulse));
  b.force = b.torque = b.impulse = b.angularImpulse = zero;
}

void PhysicsWorld::PullPoses() {
  for (BodyRecord* b : bodies_) {
    if (!b->inBullet || b->self->IsKinematic()) continue;
    const btRigidBody& body = *b->body;
    // Skips only bodies that slept both before and after the step; one that fell asleep during it
    // still has its last move to write back.
    if (!b->activeBeforeStep && !body.isActive()) continue;
    engine::Transform& t = b->self->GetTransform();
    const btTransform& frame = body.getWorldTransform();
    const glm::quat rotation = ToGlm(frame.getRotation());
    // Bullet's origin is the centre of mass, so its rotated, scaled offset is taken off to find
    // the object's position. With no rotation, origin y 5, scale 2 and centre of mass y 0.5 give y
    // = 5 - 1 = 4.
    const glm::vec3 position = ToGlm(frame.getOrigin()) - rotation * (t.LossyScale() * b->self->CenterOfMass());
    t.SetPositionAndRotation(position, rotation);
    // Our own write changes the transform's version too. Storing it keeps the next PushPoses from
    // treating this as an outside move, which would teleport and wake the body.
    b->version = t.Version();
  }
}

} // namespace physics
