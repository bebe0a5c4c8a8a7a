// PhysicsWorld: ray and overlap queries, and which collider or body a Bullet object is.

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>

#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"
#include "platform/physics/PhysicsWorldInternals.h"
#include "platform/physics/RayBox.h"

namespace physics {

using namespace internal;

namespace {

// Longest ray we cast when asked for an unbounded one.
constexpr float kFarRay = 100000.0f;

// Rays through our filter: colliders the query may report, nearest or all.
struct FilteredRay : btCollisionWorld::RayResultCallback {
  // The fraction runs from 0 at `from` to 1 at `to`; MakeHit turns it into a point and a distance.
  struct Hit {
    float fraction;
    Collider* collider;
    btVector3 normal;
  };
  // Held by reference, so the caller's filter must outlive the callback.
  const QueryFilter& filter;
  bool all;
  // At most one entry when looking for the nearest hit; otherwise in the order found, which
  // RaycastAll sorts afterwards.
  std::vector<Hit> hits;

  btVector3 from, to;

  FilteredRay(const QueryFilter& f, bool everyHit, const btVector3& a, const btVector3& b)
      : filter(f), all(everyHit), from(a), to(b) {
    m_collisionFilterGroup = PhysicsWorld::kGroupQuery;
    m_collisionFilterMask = f.includeTriggers ? (PhysicsWorld::kSolidGroups | PhysicsWorld::kTriggerGroups)
                                              : PhysicsWorld::kSolidGroups;
  }
  // More than a yes or no: objects made of boxes are tested and offered right here, and the false
  // that follows keeps Bullet's own ray test off them. Only the proxy's group is checked, not its
  // mask as in Bullet's default version.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!(proxy->m_collisionFilterGroup & m_collisionFilterMask)) return false;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return Ours(o) && !TestBoxes(o);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a compound, Bullet puts the child's index in m_triangleIndex. Without shape info the
    // index is -1, which RecordOf takes as the first child.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, child);
    // A refused collider leaves the closest fraction as it was, so it cannot hide an accepted one
    // behind it.
    if (!c || !PhysicsWorld::Accepts(filter, *c)) return m_closestHitFraction;
    // A local normal needs the object's rotation but not its position, hence the basis alone.
    const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                           : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Offer(r.m_hitFraction, c, n);
    // When collecting all hits the limit is left alone, so a near hit does not cut off farther
    // ones.
    return all ? m_closestHitFraction : r.m_hitFraction;
  }

private:
  // Shared by the box path and Bullet's results, so both compete on the same fractions. Const
  // because needsCollision is const and reaches it through TestBoxes; the casts are what let it
  // record a hit from there.
  void Offer(btScalar fraction, Collider* c, const btVector3& n) const {
    auto& out = const_cast<std::vector<Hit>&>(hits);
    if (all) {
      out.push_back({static_cast<float>(fraction), c, n});
    } else if (out.empty() || fraction < out.front().fraction) {
      // Lowering the closest fraction makes Bullet drop whatever lies farther: after a box at 0.3,
      // a sphere at 0.5 is no longer reported. On equal fractions the first hit stays.
      out.assign(1, {static_cast<float>(fraction), c, n});
      const_cast<FilteredRay*>(this)->m_closestHitFraction = fraction;
    }
  }
  bool TestBoxes(const btCollisionObject* o) const {
    return PhysicsWorld::RayTestBoxes(o, from, to, filter, [this](btScalar f, Collider* c, const btVector3& n) { Offer(f, c, n); });
  }
};

// Expects a non-null collider, which both callers of Offer check first. A fraction of 0.2 on a
// 50-unit ray gives a distance of 10.
RayHit MakeHit(const btVector3& from, const btVector3& to, const FilteredRay::Hit& h) {
  RayHit hit;
  hit.collider = h.collider;
  hit.object = &h.collider->GetObject();
  hit.body = h.collider->AttachedBody();
  hit.point = ToGlm(from.lerp(to, h.fraction));
  // A near-zero normal is passed on unchanged, since normalizing it would divide by almost
  // nothing.
  hit.normal = ToGlm(h.normal.fuzzyZero() ? h.normal : h.normal.normalized());
  hit.distance = static_cast<float>((to - from).length() * h.fraction);
  return hit;
}

} // namespace

// Finds the record through the object's user index and pointer. A collider's own object leads
// straight to its record and ignores childIndex; a body's object needs the index to choose among
// its pieces. Null for a null object, an unknown kind or a body without pieces.
ColliderRecord* internal::RecordOf(const btCollisionObject* object, int childIndex) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kKindCollider) return static_cast<ColliderRecord*>(object->getUserPointer());
  if (object->getUserIndex() != kKindBody) return nullptr;
  const auto* body = static_cast<const BodyRecord*>(object->getUserPointer());
  if (body->parts.empty()) return nullptr;
  const btCompoundShape* shape = body->shape.get();
  // A body of one centred piece uses that piece's shape directly.
  if (!shape || body->body->getCollisionShape() != shape) return body->parts.front();
  if (shape->getNumChildShapes() == 0) return nullptr;
  // Covers the -1 of a hit without shape info, and indices that do not name a child.
  if (childIndex < 0 || childIndex >= shape->getNumChildShapes()) childIndex = 0;
  return static_cast<ColliderRecord*>(shape->getChildShape(childIndex)->getUserPointer());
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
  const ColliderRecord* r = RecordOf(object, childIndex);
  return r ? r->self : nullptr;
}

// For a standalone collider object the answer is its attached body, which may be null.
RigidBody* PhysicsWorld::BodyOf(const btCollisionObject* object) {
  if (!object) return nullptr;
  if (object->getUserIndex() == kKindBody) return static_cast<const BodyRecord*>(object->getUserPointer())->self;
  if (object->getUserIndex() == kKindCollider) return static_cast<const ColliderRecord*>(object->getUserPointer())->self->AttachedBody();
  return nullptr;
}

// True means the object was fully dealt with here, even if the ray missed or the filter refused
// it, so Bullet must not test it again. False means nothing was offered and Bullet has to test the
// whole object.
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
  // All children are checked before any is tested: offering boxes from a mixed compound and then
  // returning false would have Bullet report those boxes a second time.
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    Collider* c = ColliderOf(o, i);
    if (!c || !Accepts(filter, *c)) continue;
    const auto* box = static_cast<const btBoxShape*>(compound->getChildShape(i));
    // The child's transform is relative to the compound, so it is multiplied onto the object's
    // frame to place the box in the world.
    if (RayBox::Test(from, to, frame * compound->getChildTransform(i), box->getHalfExtentsWithMargin(), f, n))
      offer(f, c, n);
  }
  return true;
}

// The final say on a collider for rays and overlaps alike; the group masks in the callbacks are
// just a coarse first pass over whole objects.
bool PhysicsWorld::Accepts(const QueryFilter& filter, const Collider& c) {
  const ColliderRecord* r = c.Record();
  if (!r || !r->joined) return false;
  if (c.IsTrigger() && !filter.includeTriggers) return false;
  // The & 31 keeps the shift within the mask's 32 bits, as a larger shift would be undefined. With
  // layerMask 4, layer 2 passes (4 >> 2 is 1) and layer 1 does not (4 >> 1 is 2, lowest bit 0).
  if (!((filter.layerMask >> (c.Layer() & 31)) & 1u)) return false;
  // Colliders without an owning body are never ignored by this test.
  if (filter.ignoreBody && r->owner && r->owner->self == filter.ignoreBody) return false;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, const QueryFilter& filter) {
  // Pending changes, such as a body waiting for its rebuild, must reach Bullet before the query
  // looks at it.
  Flush();
  const float len = glm::length(direction);
  // Written as a negation so that a NaN length is refused along with zero.
  if (!(len > 0.0f)) return std::nullopt;
  const btVector3 from = ToBullet(origin);
  // The direction's length does not matter: (0, 0, 2) with maxDistance 5 ends 5 units along z. The
  // default maxDistance is infinity, which times a zero component would give NaN, so it is capped
  // at kFarRay.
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
  // Hits arrive in the order objects are visited, not along the ray. The stable sort keeps that
  // order between equal fractions.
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
  // A temporary object that is never added to the world; it only gives contactTest a shape and a
  // place.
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
      // Bullet may pass the probe as either side of the pair, so the collider and its child index
      // must both be taken from the other side.
      const bool firstIsProbe = w0->getCollisionObject() == self;
      Collider* c = PhysicsWorld::ColliderOf(firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject(),
                                             firstIsProbe ? index1 : index0);
      // Called per contact point, so one collider can be added several times; the duplicates go
      // after the test.
      if (c && PhysicsWorld::Accepts(filter, *c)) out.push_back(c);
      return 0;
    }
  } probeCallback(filter, &probe, out);
  bt_->world.contactTest(&probe, probeCallback);
  // Sorting by serial puts repeats of a collider side by side, which std::unique needs. Record()
  // is non-null here because Accepts refused colliders without one.
  std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) { return x->Record()->serial < y->Record()->serial; });
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

} // namespace physics
