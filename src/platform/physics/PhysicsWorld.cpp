#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RayBox.h"
#include "platform/physics/RigidBody.h"

namespace physics {
namespace {

// What a Bullet object's user index says it is.
constexpr int kKindCollider = 1;
constexpr int kKindBody = 2;
// Longest ray we cast when asked for an unbounded one.
constexpr float kFarRay = 100000.0f;

constexpr int MaskFor(int group) {
  using W = PhysicsWorld;
  switch (group) {
    case W::kGroupStatic: return W::kGroupDynamic | W::kGroupBodyTrigger | W::kGroupQuery;
    case W::kGroupDynamic: return W::kSolidGroups | W::kTriggerGroups | W::kGroupQuery;
    case W::kGroupKinematic: return W::kGroupDynamic | W::kTriggerGroups | W::kGroupQuery;
    case W::kGroupTrigger: return W::kGroupDynamic | W::kGroupKinematic | W::kGroupBodyTrigger | W::kGroupQuery;
    case W::kGroupBodyTrigger: return W::kSolidGroups | W::kTriggerGroups | W::kGroupQuery;
    default: return 0;
  }
}

std::uint64_t PairKey(int a, int b) {
  const auto lo = static_cast<std::uint32_t>(std::min(a, b));
  const auto hi = static_cast<std::uint32_t>(std::max(a, b));
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

bool Ours(const btCollisionObject* o) {
  return o && (o->getUserIndex() == kKindCollider || o->getUserIndex() == kKindBody);
}

// Broadphase filter: our group masks, and never two pieces of one body (a car's own trigger
// and its chassis).
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const int b0 = o0->getUserIndex3();
    return b0 == 0 || b0 != o1->getUserIndex3();
  }
};

// An object or any ancestor waiting to be destroyed at the end of the frame: already gone for
// physics events.
bool Gone(const engine::Object& object) {
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (t->GetObject().IsDestroyQueued()) return true;
  return false;
}

btTransform PoseOf(const glm::vec3& position, const glm::quat& rotation) { return ToBullet(position, rotation); }

btTransform ColliderFrame(const Collider& c) {
  const engine::Transform& t = c.GetTransform();
  return PoseOf(t.TransformPoint(c.Center()), t.Rotation());
}

btTransform BodyFrame(const RigidBody& b) {
  const engine::Transform& t = b.GetTransform();
  return PoseOf(t.TransformPoint(b.CenterOfMass()), t.Rotation());
}

glm::vec3 AbsScale(const engine::Transform& t) { return glm::abs(t.LossyScale()); }

// A lone piece sits at its own offset inside the collider's frame; several form a compound.
template <class Pieces>
btTransform StandaloneOffset(const Pieces& pieces) {
  return pieces.size() == 1 ? PoseOf(pieces[0].position, pieces[0].rotation) : btTransform::getIdentity();
}

template <class Fn>
void Deliver(engine::Object& object, std::uint32_t hook, const char* what, Fn&& fn) {
  const auto& comps = object.Components();
  const std::size_t n = comps.size(); // components added by a handler wait for the next event
  for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
    engine::Component* c = comps[i].get();
    if (!c || !(c->Hooks() & hook) || !c->IsEffectivelyEnabled()) continue;
    try {
      fn(*c);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string(what) + " of " + c->TypeName() + " on " + object.Name() + " threw: " + e.what());
    } catch (...) {
      engine::Log::Error(std::string(what) + " of " + c->TypeName() + " on " + object.Name() + " threw");
    }
  }
}

// Rays through our filter: colliders the query may report, nearest or all.
struct FilteredRay : btCollisionWorld::RayResultCallback {
  struct Hit {
    float fraction;
    Collider* collider;
    btVector3 normal;
  };
  const QueryFilter& filter;
  bool all;
  std::vector<Hit> hits;

  btVector3 from, to;

  FilteredRay(const QueryFilter& f, bool everyHit, const btVector3& a, const btVector3& b)
      : filter(f), all(everyHit), from(a), to(b) {
    m_collisionFilterGroup = PhysicsWorld::kGroupQuery;
    m_collisionFilterMask = f.includeTriggers ? (PhysicsWorld::kSolidGroups | PhysicsWorld::kTriggerGroups)
                                              : PhysicsWorld::kSolidGroups;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return Ours(o) && !TestBoxes(o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
    if (!c || !PhysicsWorld::Accepts(filter, *c)) return m_closestHitFraction;
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Offer(r.m_hitFraction, c, n);
    return all ? m_closestHitFraction : r.m_hitFraction;
  }

private:
  void Offer(btScalar fraction, Collider* c, const btVector3& n) const {
    auto& out = const_cast<std::vector<Hit>&>(hits);
    if (all) {
      out.push_back({static_cast<float>(fraction), c, n});
    } else if (out.empty() || fraction < out.front().fraction) {
      out.assign(1, {static_cast<float>(fraction), c, n});
      const_cast<FilteredRay*>(this)->m_closestHitFraction = fraction;
    }
  }
  bool TestBoxes(const btCollisionObject* o) const {
    return PhysicsWorld::RayTestBoxes(o, from, to, filter, [this](btScalar f, Collider* c, const btVector3& n) { Offer(f, c, n); });
  }
};

RayHit MakeHit(const btVector3& from, const btVector3& to, const FilteredRay::Hit& h) {
  RayHit hit;
  hit.collider = h.collider;
  hit.object = &h.collider->GetObject();
  hit.body = h.collider->AttachedBody();
  hit.point = ToGlm(from.lerp(to, h.fraction));
  hit.normal = ToGlm(h.normal.fuzzyZero() ? h.normal : h.normal.normalized());
  hit.distance = static_cast<float>((to - from).length() * h.fraction);
  return hit;
}

} // namespace

struct PhysicsWorld::Bullets {
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Shapes replaced during a flush live until it ends (a compound may still point at them).
  std::vector<std::unique_ptr<btCollisionShape>> retired;
};

struct PhysicsWorld::Touch {
  std::uint64_t key = 0;
  const btCollisionObject* a = nullptr; // the side with the lower serial
  const btCollisionObject* b = nullptr;
  std::vector<ContactPoint> contacts; // seen from a
  glm::vec3 impulseOnA{0.0f};
};

// ---------------------------------------------------------------------------------------------
// World
// ---------------------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : PhysicsWorld(Settings{}) {}

PhysicsWorld::PhysicsWorld(const Settings& settings) : bt_(std::make_unique<Bullets>()) {
  bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
  bt_->world.setGravity(ToBullet(settings.gravity));
  bt_->world.getSolverInfo().m_numIterations = settings.solverIterations;
  // Static scenery keeps its box until it is moved; we update moved objects ourselves.
  bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components outlive nothing here in a normal run (the engine tears objects down first), but
  // leave no Bullet object behind and no component pointing at a dead world.
  for (Collider* c : standalone_)
    if (c->objectInBullet_) {
      bt_->world.removeCollisionObject(c->object_.get());
      c->objectInBullet_ = false;
    }
  for (RigidBody* b : bodies_)
    if (b->inBullet_) {
      bt_->world.removeRigidBody(b->body_.get());
      b->inBullet_ = false;
    }
  for (Collider* c : members_) {
    c->world_ = nullptr;
    c->joined_ = false;
    c->owner_ = nullptr;
  }
  for (RigidBody* b : bodyMembers_) {
    b->world_ = nullptr;
    b->joined_ = false;
  }
}

PhysicsWorld* PhysicsWorld::Current() {
  if (!engine::Engine::HasCurrent()) return nullptr;
  return engine::Engine::Current().GetSystem<PhysicsWorld>();
}

glm::vec3 PhysicsWorld::Gravity() const { return ToGlm(bt_->world.getGravity()); }

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
  bt_->world.setGravity(ToBullet(gravity));
  for (RigidBody* b : bodies_)
    if (b->inBullet_ && b->useGravity_ && !b->isKinematic_) {
      b->body_->setGravity(ToBullet(gravity));
      b->body_->activate(true);
    }
}

btDiscreteDynamicsWorld& PhysicsWorld::Bullet() { return bt_->world; }

int PhysicsWorld::ColliderCount() const {
  int n = static_cast<int>(standalone_.size());
  for (const RigidBody* b : bodies_) n += static_cast<int>(b->parts_.size());
  return n;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kKindCollider) return static_cast<Collider*>(object->getUserPointer());
  if (object->getUserIndex() != kKindBody) return nullptr;
  const auto* body = static_cast<RigidBody*>(object->getUserPointer());
  if (body->parts_.empty()) return nullptr;
  const btCompoundShape* shape = body->shape_.get();
  // A body of one centred piece uses that piece's shape directly.
  if (!shape || body->body_->getCollisionShape() != shape) return body->parts_.front();
  if (shape->getNumChildShapes() == 0) return nullptr;
  if (childIndex < 0 || childIndex >= shape->getNumChildShapes()) childIndex = 0;
  return static_cast<Collider*>(shape->getChildShape(childIndex)->getUserPointer());
}

RigidBody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kKindBody) return static_cast<RigidBody*>(object->getUserPointer());
  if (object->getUserIndex() == kKindCollider) return static_cast<Collider*>(object->getUserPointer())->AttachedBody();
  return nullptr;
}

bool PhysicsWorld::RayTestBoxes(const btCollisionObject* o, const btVector3& from, const btVector3& to,
                                const QueryFilter& filter, const BoxHitOffer& offer) {
  const btCollisionShape* shape = o->getCollisionShape();
  const btTransform& frame = o->getWorldTransform();
  btScalar f;
  btVector3 n;
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    Collider* c = ColliderOf(o, 0);
    if (c && Accepts(filter, *c) &&
        RayBox::Test(from, to, frame, static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin(), f, n))
      offer(f, c, n);
    return true;
  }
  if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return false;
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    Collider* c = ColliderOf(o, i);
    if (!c || !Accepts(filter, *c)) continue;
    const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
    if (RayBox::Test(from, to, frame * compound->getChildTransform(i), box->getHalfExtentsWithMargin(), f, n))
      offer(f, c, n);
  }
  return true;
}

bool PhysicsWorld::Accepts(const QueryFilter& filter, const Collider& c) {
  if (!c.joined_) return false;
  if (c.isTrigger_ && !filter.includeTriggers) return false;
  if (!((filter.layerMask >> (c.layer_ & 31)) & 1u)) return false;
  if (filter.ignoreBody && c.owner_ == filter.ignoreBody) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Requests from components
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.memberSlot_ >= 0) return;
  c.memberSlot_ = static_cast<int>(members_.size());
  members_.push_back(&c);
}

void PhysicsWorld::Register(RigidBody& b) {
  if (b.memberSlot_ >= 0) return;
  b.memberSlot_ = static_cast<int>(bodyMembers_.size());
  bodyMembers_.push_back(&b);
}

void PhysicsWorld::RequestCollider(Collider& c) {
  Register(c);
  if (c.queued_) return;
  c.queued_ = true;
  pendingColliders_.push_back(&c);
}

void PhysicsWorld::RequestBody(RigidBody& b) {
  Register(b);
  if (b.queued_) return;
  b.queued_ = true;
  pendingBodies_.push_back(&b);
}

void PhysicsWorld::Leave(Collider& c) {
  // Gone for events and queries at once; Bullet lets go of it at the next flush.
  c.wanted_ = false;
  if (c.joined_) {
    DropPairs(c);
    DropTouches(c.serial_);
  }
  c.joined_ = false;
  RequestCollider(c);
}

void PhysicsWorld::Leave(RigidBody& b) {
  b.wanted_ = false;
  if (b.joined_) {
    DropTouches(b.serial_);
    for (Collider* c : b.parts_) DropPairs(*c);
    for (Collider* c : b.triggers_) DropPairs(*c);
  }
  b.force_ = b.torque_ = b.impulse_ = b.angularImpulse_ = glm::vec3(0.0f);
  RequestBody(b);
}

void PhysicsWorld::Forget(Collider& c) {
  c.wanted_ = false;
  c.joined_ = false;
  DropPairs(c);
  DetachCollider(c);
  std::erase(pendingColliders_, &c);
  c.queued_ = false;
  // A body that lost a part must not keep pointing at the part's shapes.
  if (!locked_)
    for (RigidBody* b : bodies_)
      if (b->dirty_) RebuildBody(*b);
  if (c.memberSlot_ >= 0) {
    members_[static_cast<std::size_t>(c.memberSlot_)] = members_.back();
    members_[static_cast<std::size_t>(c.memberSlot_)]->memberSlot_ = c.memberSlot_;
    members_.pop_back();
    c.memberSlot_ = -1;
  }
  c.world_ = nullptr;
}

void PhysicsWorld::Forget(RigidBody& b) {
  b.wanted_ = false;
  std::erase(pendingBodies_, &b);
  b.queued_ = false;
  if (b.joined_ || b.inBullet_) {
    DropTouches(b.serial_);
    if (b.inBullet_) bt_->world.removeRigidBody(b.body_.get());
    b.inBullet_ = false;
    b.joined_ = false;
    std::erase(bodies_, &b);
  }
  // Its colliders become scenery or join a body further up.
  for (Collider* c : b.parts_) {
    c->owner_ = nullptr;
    c->partIndex_ = -1;
    c->joined_ = false;
    if (c->wanted_) RequestCollider(*c);
  }
  for (Collider* c : b.triggers_) {
    c->owner_ = nullptr;
    if (c->wanted_) RequestCollider(*c);
  }
  b.parts_.clear();
  b.triggers_.clear();
  if (b.memberSlot_ >= 0) {
    bodyMembers_[static_cast<std::size_t>(b.memberSlot_)] = bodyMembers_.back();
    bodyMembers_[static_cast<std::size_t>(b.memberSlot_)]->memberSlot_ = b.memberSlot_;
    bodyMembers_.pop_back();
    b.memberSlot_ = -1;
  }
  b.world_ = nullptr;
}

void PhysicsWorld::DropPairs(const Collider& c) {
  std::erase_if(triggerPairs_, [&](const TriggerPair& p) { return p.a == &c || p.b == &c; });
}

void PhysicsWorld::DropTouches(int serial) {
  if (serial == 0) return;
  std::erase_if(touching_, [&](std::uint64_t key) {
    return static_cast<int>(key >> 32) == serial || static_cast<int>(key & 0xffffffffu) == serial;
  });
}

// ---------------------------------------------------------------------------------------------
// Flush: bring Bullet in line with what the components want
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::Flush() {
  if (locked_) return;
  // Bodies first in each round: a joining body adopts the colliders below it.
  for (int round = 0; round < 16 && (!pendingBodies_.empty() || !pendingColliders_.empty()); ++round) {
    std::vector<RigidBody*> bodies;
    bodies.swap(pendingBodies_);
    for (RigidBody* b : bodies) {
      b->queued_ = false;
      ReconcileBody(*b);
    }
    std::vector<Collider*> colliders;
    colliders.swap(pendingColliders_);
    for (Collider* c : colliders) {
      c->queued_ = false;
      ReconcileCollider(*c);
    }
  }
  for (RigidBody* b : bodies_)
    if (b->dirty_) RebuildBody(*b);
  bt_->retired.clear();
}

RigidBody* PhysicsWorld::OwnerFor(const Collider& c) const {
  for (const engine::Transform* t = &c.GetTransform(); t; t = t->Parent())
    for (const auto& comp : t->GetObject().Components())
      if (auto* b = dynamic_cast<RigidBody*>(comp.get()); b && b->wanted_ && b->world_ == this) return b;
  return nullptr;
}

void PhysicsWorld::ReconcileBody(RigidBody& b) {
  if (b.wanted_ && !b.joined_) {
    b.joined_ = true;
    if (b.serial_ == 0) b.serial_ = nextSerial_++;
    bodies_.push_back(&b);
    if (!b.body_) {
      b.shape_ = std::make_unique<btCompoundShape>();
      btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.shape_.get());
      b.body_ = std::make_unique<btRigidBody>(info);
      b.body_->setUserIndex(kKindBody);
      b.body_->setUserPointer(&b);
    }
    b.body_->setUserIndex2(b.serial_);
    b.body_->setUserIndex3(b.serial_);
    b.body_->setLinearVelocity(ToBullet(b.velocity_));
    b.body_->setAngularVelocity(ToBullet(b.angularVelocity_));
    b.dirty_ = true;
    // The colliders below may belong to this body now.
    for (Collider* c : b.GetObject().GetComponentsInChildren<Collider>())
      if (c->wanted_ && c->world_ == this) RequestCollider(*c);
  } else if (!b.wanted_ && b.joined_) {
    b.joined_ = false;
    if (b.inBullet_) {
      b.velocity_ = ToGlm(b.body_->getLinearVelocity());
      b.angularVelocity_ = ToGlm(b.body_->getAngularVelocity());
      bt_->world.removeRigidBody(b.body_.get());
      b.inBullet_ = false;
    }
    std::erase(bodies_, &b);
    for (Collider* c : b.parts_)
      if (c->wanted_) RequestCollider(*c);
    for (Collider* c : b.triggers_)
      if (c->wanted_) RequestCollider(*c);
  }
}

void PhysicsWorld::DetachCollider(Collider& c) {
  if (RigidBody* owner = c.owner_) {
    if (std::erase(owner->parts_, &c) > 0) owner->dirty_ = true;
    std::erase(owner->triggers_, &c);
  }
  c.owner_ = nullptr;
  c.partIndex_ = -1;
  if (c.objectInBullet_) {
    bt_->world.removeCollisionObject(c.object_.get());
    c.objectInBullet_ = false;
  }
  if (c.standaloneSlot_ != Collider::kNoSlot) {
    standalone_[c.standaloneSlot_] = standalone_.back();
    standalone_[c.standaloneSlot_]->standaloneSlot_ = c.standaloneSlot_;
    standalone_.pop_back();
    c.standaloneSlot_ = Collider::kNoSlot;
  }
}

void PhysicsWorld::BuildPieces(Collider& c, bool forBody) {
  for (auto& p : c.pieces_) bt_->retired.push_back(std::move(p.shape));
  if (c.standaloneShape_) bt_->retired.push_back(std::move(c.standaloneShape_));
  std::vector<Collider::Piece> pieces;
  c.builtScale_ = AbsScale(c.GetTransform());
  c.BuildPieces(c.builtScale_, forBody, pieces);
  // Retired shapes may still own data the new ones do not: keep the old data with them.
  c.pieces_ = std::move(pieces);
  for (auto& p : c.pieces_) p.shape->setUserPointer(&c);
  c.builtForBody_ = forBody;
  c.dirty_ = false;
}

void PhysicsWorld::ReconcileCollider(Collider& c) {
  RigidBody* owner = c.wanted_ ? OwnerFor(c) : nullptr;
  const bool part = c.wanted_ && owner && !c.isTrigger_;
  if (c.wanted_ && AbsScale(c.GetTransform()) != c.builtScale_) c.dirty_ = true;
  const bool inPlace = c.joined_ && c.owner_ == owner && !c.dirty_ && c.builtForBody_ == part &&
                       (part ? c.partIndex_ >= 0 || owner->dirty_ : c.standaloneSlot_ != Collider::kNoSlot);
  if (c.wanted_ && inPlace) return;
  if (c.joined_) DropPairs(c); // re-homed: pairs start afresh, silently
  DetachCollider(c);
  c.joined_ = false;
  if (!c.wanted_) return;

  if (c.serial_ == 0) c.serial_ = nextSerial_++;
  if (c.dirty_ || c.builtForBody_ != part || c.pieces_.empty()) BuildPieces(c, part);
  c.owner_ = owner;
  c.joined_ = true;
  c.version_ = c.GetTransform().Version();
  if (part) {
    owner->parts_.push_back(&c);
    owner->dirty_ = true;
    return;
  }
  if (owner) owner->triggers_.push_back(&c);
  c.standaloneSlot_ = standalone_.size();
  standalone_.push_back(&c);
  if (c.pieces_.empty()) return; // nothing to collide with (an empty mesh)

  btCollisionShape* shape = nullptr;
  if (c.pieces_.size() == 1) {
    shape = c.pieces_[0].shape.get();
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(c.pieces_.size()));
    for (auto& p : c.pieces_) compound->addChildShape(PoseOf(p.position, p.rotation), p.shape.get());
    c.standaloneShape_ = std::move(compound);
    shape = c.standaloneShape_.get();
  }
  if (!c.object_) c.object_ = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *c.object_;
  o.setCollisionShape(shape);
  o.setUserIndex(kKindCollider);
  o.setUserPointer(&c);
  o.setUserIndex2(c.serial_);
  o.setUserIndex3(owner ? owner->serial_ : 0);
  o.setFriction(c.friction_);
  o.setRestitution(c.bounciness_);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setWorldTransform(ColliderFrame(c) * StandaloneOffset(c.pieces_));
  // Scenery sleeps (no box updates, no pairs with sleeping bodies); triggers always look.
  o.forceActivationState(c.isTrigger_ ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  const int group = c.isTrigger_ ? (owner ? kGroupBodyTrigger : kGroupTrigger) : kGroupStatic;
  bt_->world.addCollisionObject(&o, group, MaskFor(group));
  c.objectInBullet_ = true;
}

void PhysicsWorld::RebuildBody(RigidBody& b) {
  btRigidBody& body = *b.body_;
  if (b.inBullet_) {
    bt_->world.removeRigidBody(&body);
    b.inBullet_ = false;
  }
  auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts_.size()));
  const btTransform frame = BodyFrame(b);
  const btTransform toBody = frame.inverse();
  for (Collider* part : b.parts_) {
    part->partIndex_ = compound->getNumChildShapes();
    const btTransform partFrame = ColliderFrame(*part);
    for (auto& p : part->pieces_)
      compound->addChildShape(toBody * partFrame * PoseOf(p.position, p.rotation), p.shape.get());
  }
  // One piece sitting at the centre of mass needs no compound around it (cheaper contacts,
  // exact inertia).
  btCollisionShape* use = compound.get();
  if (compound->getNumChildShapes() == 1) {
    const btTransform& local = compound->getChildTransform(0);
    if (local.getOrigin().length2() < btScalar(1e-12) && std::abs(local.getRotation().getW()) > btScalar(1 - 1e-6))
      use = compound->getChildShape(0);
  }
  body.setCollisionShape(use);
  if (b.shape_) bt_->retired.push_back(std::move(b.shape_));
  b.shape_ = std::move(compound);

  int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  body.setWorldTransform(frame);
  body.setInterpolationWorldTransform(frame);
  const int group = b.isKinematic_ ? kGroupKinematic : kGroupDynamic;
  b.ApplySettings(); // mass first: a zero mass marks the body static inside Bullet
  bt_->world.addRigidBody(&body, group, MaskFor(group));
  b.inBullet_ = true;
  b.ApplySettings(); // gravity and activation after adding (adding resets them)
  b.dirty_ = false;
  b.version_ = b.GetTransform().Version();
}

// ---------------------------------------------------------------------------------------------
// The step
// ---------------------------------------------------------------------------------------------

void PhysicsWorld::PhysicsStep(double fixedDelta) {
  Flush();
  PushPoses();
  locked_ = true;
  const auto dt = static_cast<btScalar>(fixedDelta);
  bt_->world.stepSimulation(dt, 0, dt);
  PullPoses();
  Gather();
  Dispatch();
  locked_ = false;
  Flush();
  ++steps_;
}

void PhysicsWorld::PushPoses() {
  for (RigidBody* b : bodies_) {
    if (!b->inBullet_) continue;
    btRigidBody& body = *b->body_;
    const std::uint64_t version = b->GetTransform().Version();
    if (version != b->version_) {
      body.setWorldTransform(BodyFrame(*b));
      // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives
      // the velocity it pushes others with from the two. A dynamic one is teleported.
      if (!b->isKinematic_) {
        body.setInterpolationWorldTransform(body.getWorldTransform());
        body.activate(true);
      }
      bt_->world.updateSingleAabb(&body);
      b->version_ = version;
    }
    if (!b->isKinematic_) b->ApplyQueuedForces();
    b->activeBeforeStep_ = body.isActive();
    b->preStepVelocity_ = ToGlm(body.getLinearVelocity());
  }
  for (Collider* c : standalone_) {
    if (!c->objectInBullet_) continue;
    const engine::Transform& t = c->GetTransform();
    const std::uint64_t version = t.Version();
    if (version == c->version_) continue;
    c->version_ = version;
    if (AbsScale(t) != c->builtScale_) {
      c->dirty_ = true;
      RequestCollider(*c); // rebuilt at the next flush
    }
    c->object_->setWorldTransform(ColliderFrame(*c) * StandaloneOffset(c->pieces_));
    bt_->world.updateSingleAabb(c->object_.get());
  }
}

void PhysicsWorld::PullPoses() {
  for (RigidBody* b : bodies_) {
    if (!b->inBullet_ || b->isKinematic_) continue;
    const btRigidBody& body = *b->body_;
    if (!b->activeBeforeStep_ && !body.isActive()) continue;
    engine::Transform& t = b->GetTransform();
    const btTransform& frame = body.getWorldTransform();
    const glm::quat rotation = ToGlm(frame.getRotation());
    const glm::vec3 position = ToGlm(frame.getOrigin()) - rotation * (t.LossyScale() * b->centerOfMass_);
    t.SetPositionAndRotation(position, rotation);
    b->version_ = t.Version();
  }
}

void PhysicsWorld::Gather() {
  std::vector<TriggerPair> current;
  touches_.clear();
  btCollisionDispatcher& d = bt_->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    if (!Ours(o0) || !Ours(o1)) continue;
    const bool trigger = (o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (trigger) {
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() >= 0) continue;
        Collider* c0 = ColliderOf(o0, p.m_index0);
        Collider* c1 = ColliderOf(o1, p.m_index1);
        if (!c0 || !c1 || !c0->joined_ || !c1->joined_) break;
        if (c0->serial_ > c1->serial_) std::swap(c0, c1);
        current.push_back({PairKey(c0->serial_, c1->serial_), c0, c1});
        break;
      }
      continue;
    }
    // Solid pairs: only the key for now; contact points are read for pairs that begin.
    touchManifolds_.push_back({PairKey(o0->getUserIndex2(), o1->getUserIndex2()), m});
  }
  // One entry per pair, in key order, whatever order Bullet keeps its manifolds in.
  std::sort(current.begin(), current.end(), [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
  current.erase(std::unique(current.begin(), current.end(),
                            [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
                current.end());
  std::stable_sort(touchManifolds_.begin(), touchManifolds_.end(),
                   [](const TouchManifold& x, const TouchManifold& y) { return x.key < y.key; });
  // Entered, stayed and left, by comparing with the pairs of the step before.
  triggerEvents_.clear();
  std::size_t i = 0, j = 0;
  while (i < triggerPairs_.size() || j < current.size()) {
    if (j == current.size() || (i < triggerPairs_.size() && triggerPairs_[i].key < current[j].key)) {
      triggerEvents_.push_back({2, triggerPairs_[i].a, triggerPairs_[i].b});
      ++i;
    } else if (i == triggerPairs_.size() || current[j].key < triggerPairs_[i].key) {
      triggerEvents_.push_back({0, current[j].a, current[j].b});
      ++j;
    } else {
      triggerEvents_.push_back({1, current[j].a, current[j].b});
      ++i;
      ++j;
    }
  }
  triggerPairs_ = std::move(current);
  // Stable event order: entered, stayed, left.
  std::stable_sort(triggerEvents_.begin(), triggerEvents_.end(),
                   [](const TriggerEvent& x, const TriggerEvent& y) { return x.kind < y.kind; });

  // Collisions begin where a pair touches now and did not before.
  std::vector<std::uint64_t> touching;
  touching.reserve(touchManifolds_.size());
  for (const TouchManifold& tm : touchManifolds_) {
    if (!touching.empty() && touching.back() == tm.key) {
      if (!touches_.empty() && touches_.back().key == tm.key) ReadContacts(touches_.back(), *tm.manifold);
      continue;
    }
    touching.push_back(tm.key);
    if (std::binary_search(touching_.begin(), touching_.end(), tm.key)) continue;
    Touch t;
    t.key = tm.key;
    const bool swap = tm.manifold->getBody0()->getUserIndex2() > tm.manifold->getBody1()->getUserIndex2();
    t.a = swap ? tm.manifold->getBody1() : tm.manifold->getBody0();
    t.b = swap ? tm.manifold->getBody0() : tm.manifold->getBody1();
    ReadContacts(t, *tm.manifold);
    touches_.push_back(std::move(t));
  }
  touchManifolds_.clear();
  touching_ = std::move(touching);
  std::erase_if(touches_, [](const Touch& t) { return t.contacts.empty(); });
  for (Touch& t : touches_)
    std::stable_sort(t.contacts.begin(), t.contacts.end(),
                     [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
}

void PhysicsWorld::ReadContacts(Touch& t, const btPersistentManifold& m) {
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  const bool swap = o0 != t.a;
  for (int k = 0; k < m.getNumContacts(); ++k) {
    const btManifoldPoint& p = m.getContactPoint(k);
    Collider* c0 = ColliderOf(o0, p.m_index0);
    Collider* c1 = ColliderOf(o1, p.m_index1);
    if (!c0 || !c1) continue;
    ContactPoint cp;
    cp.point = ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
    // Bullet's normal lies on body 1 and points at body 0.
    const glm::vec3 towards0 = ToGlm(p.m_normalWorldOnB);
    cp.normal = swap ? -towards0 : towards0;
    cp.separation = p.getDistance();
    cp.impulse = p.getAppliedImpulse();
    cp.thisCollider = swap ? c1 : c0;
    cp.otherCollider = swap ? c0 : c1;
    t.impulseOnA += cp.normal * cp.impulse;
    t.contacts.push_back(cp);
  }
}

void PhysicsWorld::Dispatch() {
  for (const TriggerEvent& e : triggerEvents_) {
    // A handler earlier in this step may have hidden or destroyed one side.
    if (!e.a->joined_ || !e.b->joined_ || Gone(e.a->GetObject()) || Gone(e.b->GetObject())) continue;
    SendTrigger(e.kind, *e.a, *e.b);
    SendTrigger(e.kind, *e.b, *e.a);
  }
  for (const Touch& t : touches_) {
    const ContactPoint& first = t.contacts.front();
    if (!first.thisCollider->joined_ || !first.otherCollider->joined_ || Gone(first.thisCollider->GetObject()) ||
        Gone(first.otherCollider->GetObject()))
      continue;
    SendCollision(t, true);
    SendCollision(t, false);
  }
}

void PhysicsWorld::SendTrigger(int kind, Collider& self, Collider& other) {
  auto call = [&](engine::Component& c) {
    if (kind == 0) c.OnTriggerEntered(other);
    else if (kind == 1) c.OnTriggerStayed(other);
    else c.OnTriggerLeft(other);
  };
  const char* what = kind == 0 ? "trigger entered" : kind == 1 ? "trigger stayed" : "trigger left";
  engine::Object& own = self.GetObject();
  RigidBody* body = self.owner_;
  Deliver(own, engine::kHookTrigger, what, call);
  if (body && &body->GetObject() != &own && self.joined_) Deliver(body->GetObject(), engine::kHookTrigger, what, call);
}

void PhysicsWorld::SendCollision(const Touch& t, bool sideA) {
  Collision col;
  col.contacts_ = t.contacts;
  if (!sideA)
    for (ContactPoint& p : col.contacts_) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  const ContactPoint& first = col.contacts_.front();
  col.collider_ = first.thisCollider;
  col.other_ = first.otherCollider;
  col.body_ = BodyOf(sideA ? t.a : t.b);
  col.otherBody_ = BodyOf(sideA ? t.b : t.a);
  col.impulse_ = sideA ? t.impulseOnA : -t.impulseOnA;
  const glm::vec3 own = col.body_ && !col.body_->isKinematic_ ? col.body_->preStepVelocity_ : glm::vec3(0.0f);
  const glm::vec3 theirs = col.otherBody_ && !col.otherBody_->isKinematic_ ? col.otherBody_->preStepVelocity_ : glm::vec3(0.0f);
  col.relativeVelocity_ = own - theirs;

  engine::Object& object = col.collider_->GetObject();
  auto call = [&](engine::Component& c) { c.OnCollision(col); };
  Deliver(object, engine::kHookCollision, "collision", call);
  if (col.body_ && &col.body_->GetObject() != &object && col.body_->joined_)
    Deliver(col.body_->GetObject(), engine::kHookCollision, "collision", call);
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, const QueryFilter& filter) {
  Flush();
  const float len = glm::length(direction);
  if (!(len > 0.0f)) return std::nullopt;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / len * std::min(filter.maxDistance, kFarRay));
  FilteredRay ray(filter, false, from, to);
  bt_->world.rayTest(from, to, ray);
  if (ray.hits.empty()) return std::nullopt;
  return MakeHit(from, to, ray.hits.front());
}

std::vector<RayHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, const QueryFilter& filter) {
  Flush();
  std::vector<RayHit> out;
  const float len = glm::length(direction);
  if (!(len > 0.0f)) return out;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + direction / len * std::min(filter.maxDistance, kFarRay));
  FilteredRay ray(filter, true, from, to);
  bt_->world.rayTest(from, to, ray);
  std::stable_sort(ray.hits.begin(), ray.hits.end(),
                   [](const FilteredRay::Hit& x, const FilteredRay::Hit& y) { return x.fraction < y.fraction; });
  for (const auto& h : ray.hits) out.push_back(MakeHit(from, to, h));
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, const QueryFilter& filter) {
  Flush();
  std::vector<Collider*> out;
  if (!(radius > 0.0f)) return out;
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));

  struct Probe : btCollisionWorld::ContactResultCallback {
    const QueryFilter& filter;
    const btCollisionObject* self;
    std::vector<Collider*>& out;
    Probe(const QueryFilter& f, const btCollisionObject* s, std::vector<Collider*>& o) : filter(f), self(s), out(o) {
      m_collisionFilterGroup = kGroupQuery;
      m_collisionFilterMask = f.includeTriggers ? (kSolidGroups | kTriggerGroups) : kSolidGroups;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return (proxy->m_collisionFilterGroup & m_collisionFilterMask) &&
             Ours(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      const bool firstIsProbe = w0->getCollisionObject() == self;
      Collider* c = PhysicsWorld::ColliderOf(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
                                             firstIsProbe ? index1 : index0);
      if (c && PhysicsWorld::Accepts(filter, *c)) out.push_back(c);
      return 0;
    }
  } probeCallback(filter, &probe, out);
  bt_->world.contactTest(&probe, probeCallback);
  std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

} // namespace physics
