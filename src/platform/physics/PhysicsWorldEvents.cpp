// PhysicsWorld: trigger and collision events of a step, gathered from Bullet's contact
// manifolds and sent to the components of both sides.

#include <algorithm>
#include <string>

#include "platform/engine/Guard.h"
#include "platform/engine/Object.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldInternals.h"

namespace physics {

using namespace internal;

namespace {

// An object or any ancestor waiting to be destroyed at the end of the frame: already gone for
// physics events.
bool Gone(const engine::Object& object) {
  // The walk starts at the object itself and ends at the root, so queuing a parent for destruction
  // silences physics events for its whole subtree.
  for (const engine::Transform* t = &object.GetTransform(); t; t = t->Parent())
    if (t->GetObject().IsDestroyQueued()) return true;
  return false;
}

bool Live(const Collider& c) { return c.InWorld() && !Gone(c.GetObject()); }

template <class Fn>
void Deliver(engine::Object& object, std::uint32_t hook, const char* what, Fn&& fn) {
  const auto& comps = object.Components();
  const std::size_t n = comps.size(); // components added by a handler wait for the next event
  // Both bounds matter: `n` keeps out components that a handler adds, and the fresh `size()` stops
  // the loop from reading past the end when a handler removes some. With 3 components at the start
  // and 1 removed during the first call, the loop ends at index 2.
  for (std::size_t i = 0; i < n && i < comps.size(); ++i) {
    engine::Component* c = comps[i].get();
    if (!c || !(c->Hooks() & hook) || !c->IsEffectivelyEnabled()) continue;
    engine::Guard::Run([&] { return std::string(what) + " of " + c->TypeName() + " on " + object.Name(); },
                       [&] { fn(*c); });
  }
}

const char* NameOf(TriggerEventKind kind) {
  switch (kind) {
    case TriggerEventKind::Entered: return "trigger entered";
    case TriggerEventKind::Stayed: return "trigger stayed";
    case TriggerEventKind::Left: return "trigger left";
  }
  return "trigger";
}

} // namespace

// Fills `triggerEvents_` and `touches_` for Dispatch to send later. Triggers are tracked per pair
// of colliders, solid contacts per pair of Bullet objects, so two parts of one body resting on the
// same floor collider make one touch.
void PhysicsWorld::Gather() {
  std::vector<TriggerPairs::Pair> overlapping;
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
        // Bullet also keeps points for shapes that are near but still apart. Only a negative
        // distance counts as being inside a trigger; a point at exactly 0 does not.
        if (p.getDistance() >= 0) continue;
        const ColliderRecord* c0 = RecordOf(o0, p.m_index0);
        const ColliderRecord* c1 = RecordOf(o1, p.m_index1);
        if (!c0 || !c1 || !c0->joined || !c1->joined) break;
        // Bullet may store the two bodies in either order. Putting the lower serial first gives a
        // pair the same key and the same sides in each step.
        if (c0->serial > c1->serial) std::swap(c0, c1);
        overlapping.push_back({TriggerPairs::Key(c0->serial, c1->serial), c0->self, c1->self});
        break;
      }
      continue;
    }
    // Solid pairs: only the key for now; contact points are read for pairs that begin.
    touchManifolds_.push_back({TriggerPairs::Key(o0->getUserIndex2(), o1->getUserIndex2()), m});
  }
  triggerEvents_ = triggerPairs_.Update(std::move(overlapping));

  // Collisions begin where a pair touches now and did not before.
  std::stable_sort(touchManifolds_.begin(), touchManifolds_.end(),
                   [](const TouchManifold& x, const TouchManifold& y) { return x.key < y.key; });
  // Filled in ascending key order, since the manifolds were just sorted. It becomes `touching_`,
  // which the next step searches with binary_search, so the order must hold.
  std::vector<std::uint64_t> touching;
  touching.reserve(touchManifolds_.size());
  for (const TouchManifold& tm : touchManifolds_) {
    if (!touching.empty() && touching.back() == tm.key) {
      // One pair can own several manifolds, which the sort has put side by side. With keys 5, 5, 9
      // and 9 already in `touching_`, the first 5 opens a touch, the second adds its points to it,
      // and 9 is only recorded as still touching.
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
  // These are raw pointers into Bullet's manifolds, so none may be kept for a later step.
  touchManifolds_.clear();
  touching_ = std::move(touching);
  // Dispatch and SendCollision read `contacts.front()` unchecked, so a touch whose points named no
  // colliders has to go.
  std::erase_if(touches_, [](const Touch& t) { return t.contacts.empty(); });
  // Deepest contact first: -0.03 comes before -0.01. The front contact then decides which two
  // colliders the event names.
  for (Touch& t : touches_)
    std::stable_sort(t.contacts.begin(), t.contacts.end(),
                     [](const ContactPoint& x, const ContactPoint& y) { return x.separation < y.separation; });
}

void PhysicsWorld::ReadContacts(Touch& t, const btPersistentManifold& m) {
  const btCollisionObject* o0 = m.getBody0();
  const btCollisionObject* o1 = m.getBody1();
  // Worked out per manifold, because two manifolds of one pair may hold the bodies in opposite
  // orders.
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
    // The normal points towards `a`, so this adds up the push on `a`: a normal of (0, 1, 0) with
    // impulse 3 adds (0, 3, 0). Friction impulses are not included.
    t.impulseOnA += cp.normal * cp.impulse;
    t.contacts.push_back(cp);
  }
}

void PhysicsWorld::Dispatch() {
  for (const TriggerPairs::Event& e : triggerEvents_) {
    // A handler earlier in this step may have hidden or destroyed one side.
    if (!Live(*e.a) || !Live(*e.b)) continue;
    SendTrigger(e.kind, *e.a, *e.b);
    SendTrigger(e.kind, *e.b, *e.a);
  }
  for (const Touch& t : touches_) {
    const ContactPoint& first = t.contacts.front();
    if (!Live(*first.thisCollider) || !Live(*first.otherCollider)) continue;
    SendCollision(t, true);
    SendCollision(t, false);
  }
}

void PhysicsWorld::SendTrigger(TriggerEventKind kind, Collider& self, Collider& other) {
  auto call = [&](engine::Component& c) {
    switch (kind) {
      case TriggerEventKind::Entered: c.OnTriggerEntered(other); break;
      case TriggerEventKind::Stayed: c.OnTriggerStayed(other); break;
      case TriggerEventKind::Left: c.OnTriggerLeft(other); break;
    }
  };
  engine::Object& own = self.GetObject();
  RigidBody* body = self.AttachedBody();
  Deliver(own, engine::kHookTrigger, NameOf(kind), call);
  // A body further up also hears the triggers of colliders below it. When it sits on the
  // collider's own object, the first delivery has already reached it. A handler there may have
  // taken the collider out of the world, hence the second look.
  if (body && &body->GetObject() != &own && self.InWorld())
    Deliver(body->GetObject(), engine::kHookTrigger, NameOf(kind), call);
}

void PhysicsWorld::SendCollision(const Touch& t, bool sideA) {
  // Touches are stored as seen from `a`. Side b gets a copy with normals negated and colliders
  // swapped, and below also the opposite impulse.
  std::vector<ContactPoint> contacts = t.contacts;
  if (!sideA)
    for (ContactPoint& p : contacts) {
      p.normal = -p.normal;
      std::swap(p.thisCollider, p.otherCollider);
    }
  RigidBody* body = BodyOf(sideA ? t.a : t.b);
  RigidBody* otherBody = BodyOf(sideA ? t.b : t.a);
  // Velocities from before the step, since the solver has already changed the current ones.
  // Scenery and kinematic bodies count as still: a body falling at (0, -5, 0) onto the ground
  // reports (0, -5, 0).
  const auto before = [](const RigidBody* b) {
    return b && !b->IsKinematic() ? b->Record()->preStepVelocity : glm::vec3(0.0f);
  };
  // Taken before `contacts` is moved into the Collision, which leaves the vector without usable
  // contacts.
  Collider& collider = *contacts.front().thisCollider;
  Collider& other = *contacts.front().otherCollider;
  const Collision col(collider, other, body, otherBody, std::move(contacts), sideA ? t.impulseOnA : -t.impulseOnA,
                      before(body) - before(otherBody));

  engine::Object& object = collider.GetObject();
  auto call = [&](engine::Component& c) { c.OnCollision(col); };
  Deliver(object, engine::kHookCollision, "collision", call);
  if (body && &body->GetObject() != &object && body->InWorld())
    Deliver(body->GetObject(), engine::kHookCollision, "collision", call);
}

void PhysicsWorld::DropPairs(const ColliderRecord& c) { triggerPairs_.Drop(*c.self); }

void PhysicsWorld::DropTouches(int serial) {
  if (serial == 0) return;
  // Each half of a key is the serial of one side. Erasing keeps the rest sorted for Gather's
  // binary search, and a forgotten pair that touches again is reported as a new collision.
  std::erase_if(touching_, [&](std::uint64_t key) {
    return static_cast<int>(key >> 32) == serial || static_cast<int>(key & 0xffffffffu) == serial;
  });
}

} // namespace physics
