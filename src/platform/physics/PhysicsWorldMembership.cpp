// PhysicsWorld: requests from colliders and bodies, and the flush that brings Bullet in line
// with what they want.

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "platform/engine/Object.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsWorldInternals.h"

namespace physics {

using namespace internal;

namespace {

// Drag as a decay rate per second onto Bullet's damping (the fraction lost per second).
btScalar DampingFor(float drag) { return static_cast<btScalar>(1.0 - std::exp(-static_cast<double>(std::max(drag, 0.0f)))); }

// Removes the item at `slot` from a list where each item knows its own index (`slotOf`): the
// last item takes its place. The slot is taken by value, since it may live in the item removed.
template <class T>
void EraseSlotted(std::vector<T>& list, std::size_t slot, auto slotOf) {
  // With A, B, C, D and slot 1, D moves into slot 1, is told its new index, and the list becomes
  // A, D, C. Order is not kept. In a list of unique_ptr this destroys the removed record.
  if (slot + 1 != list.size()) {
    list[slot] = std::move(list.back());
    slotOf(list[slot]) = slot;
  }
  list.pop_back();
}

// Trims both copies of the velocity: the one in the record, which is loaded when the body joins,
// and the one in the live Bullet body, if it has been created.
void ZeroLockedVelocity(BodyRecord& b) {
  const glm::vec3 linear = LinearFreedom(b.self->Locks());
  const glm::vec3 angular = AngularFreedom(b.self->Locks());
  b.velocity *= linear;
  b.angularVelocity *= angular;
  if (b.body) {
    b.body->setLinearVelocity(b.body->getLinearVelocity() * ToBullet(linear));
    b.body->setAngularVelocity(b.body->getAngularVelocity() * ToBullet(angular));
  }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Requests from components
// ---------------------------------------------------------------------------------------------

ColliderRecord& PhysicsWorld::Add(Collider& collider) {
  // Records are held by unique_ptr, so the returned reference survives growth of the list and
  // reordering of slots. It ends with Release.
  auto& r = colliderRecords_.emplace_back(std::make_unique<ColliderRecord>(collider));
  r->memberSlot = colliderRecords_.size() - 1;
  return *r;
}

BodyRecord& PhysicsWorld::Add(RigidBody& body) {
  auto& r = bodyRecords_.emplace_back(std::make_unique<BodyRecord>(body));
  r->memberSlot = bodyRecords_.size() - 1;
  return *r;
}

bool PhysicsWorld::Owns(const ColliderRecord* r) const {
  // A record of another world can carry a slot number that is valid here too, so the slot must
  // also lead back to this very record.
  return r && r->memberSlot < colliderRecords_.size() && colliderRecords_[r->memberSlot].get() == r;
}

bool PhysicsWorld::Owns(const BodyRecord* r) const {
  return r && r->memberSlot < bodyRecords_.size() && bodyRecords_[r->memberSlot].get() == r;
}

void PhysicsWorld::Request(ColliderRecord& c) {
  // The flag keeps a record in the queue at most once. Flush clears it before reconciling, so a
  // record can be queued again from within a round.
  if (c.queued) return;
  c.queued = true;
  pendingColliders_.push_back(&c);
}

void PhysicsWorld::Request(BodyRecord& b) {
  if (b.queued) return;
  b.queued = true;
  pendingBodies_.push_back(&b);
}

void PhysicsWorld::Enable(ColliderRecord& c) {
  // Only the wish is noted here; Bullet changes at the next Flush. Enabling and disabling several
  // times in between costs one reconcile.
  c.wanted = true;
  Request(c);
}

void PhysicsWorld::Enable(BodyRecord& b) {
  b.wanted = true;
  Request(b);
}

void PhysicsWorld::ShapeChanged(ColliderRecord& c) {
  // The mark stays even while the collider is off, so its shapes are built anew when it is next
  // enabled.
  c.dirty = true;
  if (c.wanted) Request(c);
}

void PhysicsWorld::Rebuild(BodyRecord& b) {
  b.dirty = true;
  if (b.wanted) Request(b);
}

void PhysicsWorld::SettingsChanged(BodyRecord& b) {
  // Outside Bullet only the stored velocities need trimming; RebuildBody applies all settings when
  // the body goes in.
  if (b.inBullet) ApplySettings(b);
  else ZeroLockedVelocity(b);
}

void PhysicsWorld::Disable(ColliderRecord& c) {
  // Gone for events and queries at once; Bullet lets go of it at the next flush.
  c.wanted = false;
  if (c.joined) {
    DropPairs(c);
    DropTouches(c.serial);
  }
  c.joined = false;
  Request(c);
}

void PhysicsWorld::Disable(BodyRecord& b) {
  b.wanted = false;
  // `joined` stays true on purpose: ReconcileBody recognises a body that has to leave by being
  // joined but not wanted. If it is enabled again before the flush, it stays where it is.
  if (b.joined) {
    DropTouches(b.serial);
    for (ColliderRecord* c : b.parts) DropPairs(*c);
    for (ColliderRecord* c : b.triggers) DropPairs(*c);
  }
  b.force = b.torque = b.impulse = b.angularImpulse = glm::vec3(0.0f);
  Request(b);
}

void PhysicsWorld::Remove(ColliderRecord& c) {
  if (c.removed) return;
  c.removed = true;
  c.wanted = false;
  c.joined = false;
  DropPairs(c);
  DetachCollider(c);
  // The queue holds raw pointers, and Release destroys the record right after this call.
  std::erase(pendingColliders_, &c);
  c.queued = false;
  // A body that lost a part must not keep pointing at the part's shapes.
  if (!locked_)
    for (BodyRecord* b : bodies_)
      if (b->dirty) RebuildBody(*b);
}

void PhysicsWorld::Remove(BodyRecord& b) {
  if (b.removed) return;
  b.removed = true;
  b.wanted = false;
  std::erase(pendingBodies_, &b);
  b.queued = false;
  // A body can be joined and not yet in Bullet, between ReconcileBody and its first RebuildBody,
  // so the two flags are handled separately.
  if (b.joined || b.inBullet) {
    DropTouches(b.serial);
    if (b.inBullet) bt_->world.removeRigidBody(b.body.get());
    b.inBullet = false;
    b.joined = false;
    std::erase(bodies_, &b);
  }
  // Its colliders become scenery or join a body further up.
  for (ColliderRecord* c : b.parts) {
    // Cut the links before the body's record goes away. Parts have no Bullet object of their own,
    // so they are out of the world until the next flush finds them a new home.
    c->owner = nullptr;
    c->partIndex = -1;
    c->joined = false;
    if (c->wanted) Request(*c);
  }
  for (ColliderRecord* c : b.triggers) {
    c->owner = nullptr;
    if (c->wanted) Request(*c);
  }
  b.parts.clear();
  b.triggers.clear();
}

void PhysicsWorld::Release(ColliderRecord& c) {
  // Remove has to come first: it takes the record out of Bullet, the queue and its owner's lists.
  // After the erase, `c` no longer exists.
  Remove(c);
  EraseSlotted(colliderRecords_, c.memberSlot, [](auto& r) -> std::size_t& { return r->memberSlot; });
}

void PhysicsWorld::Release(BodyRecord& b) {
  Remove(b);
  EraseSlotted(bodyRecords_, b.memberSlot, [](auto& r) -> std::size_t& { return r->memberSlot; });
}

// ---------------------------------------------------------------------------------------------
// Flush: bring Bullet in line with what the components want
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
  // While locked, requests simply stay queued for a later flush.
  if (locked_) return;
  // Bodies first in each round: a joining body adopts the colliders below it.
  for (int round = 0; round < 16 && (!pendingBodies_.empty() || !pendingColliders_.empty()); ++round) {
    std::vector<BodyRecord*> bodies;
    // Swapped out, because reconciling can add new requests, which must not grow the list being
    // walked. Requests a body makes for its colliders are served in the same round.
    bodies.swap(pendingBodies_);
    for (BodyRecord* b : bodies) {
      b->queued = false;
      ReconcileBody(*b);
    }
    std::vector<ColliderRecord*> colliders;
    colliders.swap(pendingColliders_);
    for (ColliderRecord* c : colliders) {
      c->queued = false;
      ReconcileCollider(*c);
    }
  }
  // Rebuilding waits until all rounds are over, so a body that gains ten colliders in one flush is
  // rebuilt once, not ten times.
  for (BodyRecord* b : bodies_)
    if (b->dirty) RebuildBody(*b);
  // Last, once the rebuilt bodies have let go of the old shapes.
  bt_->retired.clear();
}

// The nearest wanted body at or above the collider wins. For a wheel under a car under a truck,
// the car's body owns the wheel's collider; with the car's body disabled, the truck's does.
BodyRecord* PhysicsWorld::OwnerFor(const Collider& c) const {
  for (const engine::Transform* t = &c.GetTransform(); t; t = t->Parent())
    for (const auto& comp : t->GetObject().Components())
      if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && Owns(b->Record()) && b->Record()->wanted)
        return b->Record();
  return nullptr;
}

void PhysicsWorld::ReconcileBody(BodyRecord& b) {
  if (b.wanted && !b.joined) {
    b.joined = true;
    // A serial is given once and kept when the body leaves and returns. Colliders draw from the
    // same counter, so no two share a number; 0 means none given yet.
    if (b.serial == 0) b.serial = nextSerial_++;
    bodies_.push_back(&b);
    if (!b.body) {
      b.shape = std::make_unique<btCompoundShape>();
      // The empty compound only satisfies the constructor; RebuildBody puts the real shape in
      // before the body enters the world.
      btRigidBody::btRigidBodyConstructionInfo info(b.self->Mass(), nullptr, b.shape.get());
      b.body = std::make_unique<btRigidBody>(info);
      b.body->setUserIndex(kKindBody);
      b.body->setUserPointer(&b);
    }
    // Index 2 identifies this object in touch keys, while index 3 names the body a piece belongs
    // to, which PairFilter compares.
    b.body->setUserIndex2(b.serial);
    b.body->setUserIndex3(b.serial);
    b.body->setLinearVelocity(ToBullet(b.velocity));
    b.body->setAngularVelocity(ToBullet(b.angularVelocity));
    // The body is now listed but not yet in Bullet; the dirty mark makes the end of the flush
    // build and add it.
    b.dirty = true;
    // The colliders below may belong to this body now.
    for (Collider* c : b.self->GetObject().GetComponentsInChildren<Collider>())
      if (ColliderRecord* r = c->Record(); Owns(r) && r->wanted) Request(*r);
  } else if (!b.wanted && b.joined) {
    b.joined = false;
    if (b.inBullet) {
      // Saved so that the body resumes with the same motion when it joins again.
      b.velocity = ToGlm(b.body->getLinearVelocity());
      b.angularVelocity = ToGlm(b.body->getAngularVelocity());
      bt_->world.removeRigidBody(b.body.get());
      b.inBullet = false;
    }
    std::erase(bodies_, &b);
    for (ColliderRecord* c : b.parts)
      if (c->wanted) Request(*c);
    for (ColliderRecord* c : b.triggers)
      if (c->wanted) Request(*c);
  }
}

// Each step checks its own state, so this also works on a collider that has no owner or never
// entered Bullet.
void PhysicsWorld::DetachCollider(ColliderRecord& c) {
  if (BodyRecord* owner = c.owner) {
    // Only a solid part dirties the owner, whose compound still contains its shapes. A trigger has
    // a Bullet object of its own.
    if (std::erase(owner->parts, &c) > 0) owner->dirty = true;
    std::erase(owner->triggers, &c);
  }
  c.owner = nullptr;
  c.partIndex = -1;
  if (c.objectInBullet) {
    bt_->world.removeCollisionObject(c.object.get());
    c.objectInBullet = false;
  }
  if (c.standaloneSlot != ColliderRecord::kNoSlot) {
    EraseSlotted(standalone_, c.standaloneSlot, [](ColliderRecord* r) -> std::size_t& { return r->standaloneSlot; });
    c.standaloneSlot = ColliderRecord::kNoSlot;
  }
}

void PhysicsWorld::BuildPieces(ColliderRecord& c, bool forBody) {
  // The old shapes are retired rather than freed, since the owner's compound may point at them
  // until it is rebuilt.
  for (auto& p : c.pieces) bt_->retired.push_back(std::move(p.shape));
  if (c.standaloneShape) bt_->retired.push_back(std::move(c.standaloneShape));
  std::vector<Collider::Piece> pieces;
  c.builtScale = AbsScale(c.self->GetTransform());
  c.self->BuildPieces(c.builtScale, forBody, pieces);
  // Retired shapes may still own data the new ones do not: keep the old data with them.
  c.pieces = std::move(pieces);
  // Several colliders can share one body's compound, so each shape carries the way back to its own
  // record.
  for (auto& p : c.pieces) p.shape->setUserPointer(&c);
  c.builtForBody = forBody;
  c.dirty = false;
}

void PhysicsWorld::ReconcileCollider(ColliderRecord& c) {
  const Collider& collider = *c.self;
  BodyRecord* owner = c.wanted ? OwnerFor(collider) : nullptr;
  // Solid colliders below a body become parts of its compound. Triggers keep a separate object
  // even then, because the no-response flag applies to a whole Bullet object.
  const bool part = c.wanted && owner && !collider.IsTrigger();
  // Scale is baked into the shapes, so a changed scale means building them again.
  if (c.wanted && AbsScale(collider.GetTransform()) != c.builtScale) c.dirty = true;
  // Leaving early here preserves the collider's current trigger pairs. A part without an index yet
  // still counts as in place if its owner is about to be rebuilt.
  const bool inPlace = c.joined && c.owner == owner && !c.dirty && c.builtForBody == part &&
                       (part ? c.partIndex >= 0 || owner->dirty : c.standaloneSlot != ColliderRecord::kNoSlot);
  if (c.wanted && inPlace) return;
  if (c.joined) DropPairs(c); // re-homed: pairs start afresh, silently
  DetachCollider(c);
  c.joined = false;
  if (!c.wanted) return;

  if (c.serial == 0) c.serial = nextSerial_++;
  if (c.dirty || c.builtForBody != part || c.pieces.empty()) BuildPieces(c, part);
  c.owner = owner;
  c.joined = true;
  c.version = collider.GetTransform().Version();
  // A part gets no object of its own; the owner's rebuild adds its shapes and sets `partIndex`.
  if (part) {
    owner->parts.push_back(&c);
    owner->dirty = true;
    return;
  }
  if (owner) owner->triggers.push_back(&c);
  c.standaloneSlot = standalone_.size();
  standalone_.push_back(&c);
  if (c.pieces.empty()) return; // nothing to collide with (an empty mesh)

  btCollisionShape* shape = nullptr;
  if (c.pieces.size() == 1) {
    shape = c.pieces[0].shape.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(c.pieces.size()));
    for (auto& p : c.pieces) compound->addChildShape(PoseOf(p.position, p.rotation), p.shape.get());
    c.standaloneShape = std::move(compound);
    shape = c.standaloneShape.get();
  }
  if (!c.object) c.object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object;
  o.setCollisionShape(shape);
  o.setUserIndex(kKindCollider);
  o.setUserPointer(&c);
  o.setUserIndex2(c.serial);
  // Under a body with serial 5 this is 5, so PairFilter rejects the trigger against that body and
  // its other triggers. 0 means no body and never blocks a pair.
  o.setUserIndex3(owner ? owner->serial : 0);
  o.setFriction(collider.Friction());
  o.setRestitution(collider.Bounciness());
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(ColliderFrame(collider) * StandaloneOffset(c.pieces));
  // Scenery sleeps (no box updates, no pairs with sleeping bodies); triggers always look.
  o.forceActivationState(collider.IsTrigger() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // A trigger carried by a body can meet static scenery; one without a body cannot, as neither
  // group's mask allows it.
  const int group = collider.IsTrigger() ? (owner ? kGroupBodyTrigger : kGroupTrigger) : kGroupStatic;
  bt_->world.addCollisionObject(&o, group, MaskFor(group));
  c.objectInBullet = true;
}

void PhysicsWorld::RebuildBody(BodyRecord& b) {
  const RigidBody& rb = *b.self;
  btRigidBody& body = *b.body;
  // Taken out before shape, mass and flags change, then added again so Bullet files it under the
  // right group.
  if (b.inBullet) {
    bt_->world.removeRigidBody(&body);
    b.inBullet = false;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
  const btTransform frame = BodyFrame(rb);
  // Bullet places a body's origin at its centre of mass, so parts are stored relative to that.
  // Without rotation, a collider at x = 3 and a centre of mass at x = 1 give a child at x = 2.
  const btTransform toBody = frame.inverse();
  for (ColliderRecord* part : b.parts) {
    // Index of the part's first child: after a part with 3 pieces at 0, the next one starts at 3.
    part->partIndex = compound->getNumChildShapes();
    const btTransform partFrame = ColliderFrame(*part->self);
    for (auto& p : part->pieces)
      compound->addChildShape(toBody * partFrame * PoseOf(p.position, p.rotation), p.shape.get());
  }
  // One piece sitting at the centre of mass needs no compound around it (cheaper contacts,
  // exact inertia).
  btCollisionShape* use = compound.get();
  if (compound->getNumChildShapes() == 1) {
    // The offset must be shorter than 1e-6, as the squared length is compared. The absolute value
    // of w is used because a quaternion and its negative are the same rotation.
    const btTransform& local = compound->getChildTransform(0);
    if (local.getOrigin().length2() < btScalar(1e-12) && std::abs(local.getRotation().getW()) > btScalar(1 - 1e-6))
      use = compound->getChildShape(0);
  }
  body.setCollisionShape(use);
  if (b.shape) bt_->retired.push_back(std::move(b.shape));
  b.shape = std::move(compound);

  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (rb.IsKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setWorldTransform(frame);
  // Bullet derives a kinematic body's velocity from the gap between this and the world transform,
  // so a stale pose here would look like motion.
  body.setInterpolationWorldTransform(frame);
  const int group = rb.IsKinematic() ? kGroupKinematic : kGroupDynamic;
  ApplySettings(b); // mass first: a zero mass marks the body static inside Bullet
  bt_->world.addRigidBody(&body, group, MaskFor(group));
  b.inBullet = true;
  ApplySettings(b); // gravity and activation after adding (adding resets them)
  b.dirty = false;
  b.version = rb.GetTransform().Version();
}

// Mass, drag, gravity, locks and swept tests of the component onto its Bullet body.
void PhysicsWorld::ApplySettings(BodyRecord& b) {
  if (!b.body) return;
  const RigidBody& rb = *b.self;
  btRigidBody& body = *b.body;
  // With drag 1 the damping is 1 - 1/e, about 0.63, so about 37% of the speed is left after one
  // second. Negative drag counts as 0.
  body.setDamping(DampingFor(rb.Drag()), DampingFor(rb.AngularDrag()));
  if (rb.IsKinematic()) {
    body.setMassProps(0, btVector3(0, 0, 0));
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // A kinematic body is kept from falling asleep, so that its moves go on being noticed.
    if (b.inBullet) body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // For a mass of 10 and no parts, this ends up as 4 on each axis.
    btVector3 inertia(1, 1, 1);
    if (!b.parts.empty() && body.getCollisionShape()) body.getCollisionShape()->calculateLocalInertia(rb.Mass(), inertia);
    else inertia *= btScalar(0.4) * rb.Mass(); // a body without colliders: a unit ball's inertia
    body.setMassProps(rb.Mass(), inertia);
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
    body.updateInertiaTensor();
    // Leaves the never-sleep state after the body stops being kinematic or kept awake. It has to
    // be forced, since Bullet's plain setter refuses to leave that state.
    if (b.inBullet && body.getActivationState() == DISABLE_DEACTIVATION && !rb.KeepAwake())
      body.forceActivationState(ACTIVE_TAG);
    if (b.inBullet && rb.KeepAwake()) body.forceActivationState(DISABLE_DEACTIVATION);
  }
  // The factors only hold back new pushes. Speed already present along a locked axis would carry
  // on, so it is cleared right after.
  body.setLinearFactor(ToBullet(LinearFreedom(rb.Locks())));
  body.setAngularFactor(ToBullet(AngularFreedom(rb.Locks())));
  ZeroLockedVelocity(b);
  if (b.inBullet && !rb.IsKinematic()) {
    if (rb.UseGravity()) {
      // The flag decides whether the world may overwrite this body's gravity, so it is set along
      // with the value.
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(bt_->world.getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }
  if (rb.ContinuousDetection() && !b.parts.empty() && body.getCollisionShape()) {
    btVector3 lo, hi;
    body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    // For bounds of 2 x 1 x 0.2 the smallest half is 0.1: sweeping starts once a step moves the
    // body further than 0.1, with a sphere of radius 0.08. The 0.01 floor keeps thin shapes from a
    // threshold of 0, which would turn sweeping off.
    const btVector3 half = (hi - lo) * btScalar(0.5);
    const btScalar smallest = std::max(btScalar(0.01), std::min({half.x(), half.y(), half.z()}));
    body.setCcdMotionThreshold(smallest);
    body.setCcdSweptSphereRadius(smallest * btScalar(0.8));
  } else {
    body.setCcdMotionThreshold(0);
    body.setCcdSweptSphereRadius(0);
  }
  // Bullet keeps one friction and one bounciness per object, so the first part in the list speaks
  // for the whole body. Without parts, the former values stay.
  if (!b.parts.empty()) {
    body.setFriction(b.parts.front()->self->Friction());
    body.setRestitution(b.parts.front()->self->Bounciness());
  }
}

} // namespace physics
