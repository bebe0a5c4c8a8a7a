#pragma once
// What the PhysicsWorld*.cpp files share and nothing else includes: the Bullet objects of one
// world, how our Bullet objects are marked, and the frames colliders and bodies sit in.

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace physics {
struct ColliderRecord;
}

namespace physics::internal {

// What a Bullet object's user index says it is (its user pointer is then our record).
constexpr int kKindCollider = 1;
constexpr int kKindBody = 2;

// The collider record behind a Bullet object of ours (`childIndex` picks the part of a body's
// compound shape), or null.
ColliderRecord* RecordOf(const btCollisionObject* object, int childIndex = -1);

inline bool Ours(const btCollisionObject* o) {
  return o && (o->getUserIndex() == kKindCollider || o->getUserIndex() == kKindBody);
}

// Which groups a group meets: static scenery and static triggers never pair.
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

inline btTransform PoseOf(const glm::vec3& position, const glm::quat& rotation) { return ToBullet(position, rotation); }

inline btTransform ColliderFrame(const Collider& c) {
  const engine::Transform& t = c.GetTransform();
  return PoseOf(t.TransformPoint(c.Center()), t.Rotation());
}

inline btTransform BodyFrame(const RigidBody& b) {
  const engine::Transform& t = b.GetTransform();
  return PoseOf(t.TransformPoint(b.CenterOfMass()), t.Rotation());
}

inline glm::vec3 AbsScale(const engine::Transform& t) { return glm::abs(t.LossyScale()); }

// A lone piece sits at its own offset inside the collider's frame; several form a compound.
inline btTransform StandaloneOffset(const std::vector<Collider::Piece>& pieces) {
  return pieces.size() == 1 ? PoseOf(pieces[0].position, pieces[0].rotation) : btTransform::getIdentity();
}

} // namespace physics::internal

namespace physics {

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms up front (~4.5
// MB); a city's worth of touching pairs needs a few hundred, and pairs beyond a pool are
// allocated one by one.
inline btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
  return info;
}

struct PhysicsWorld::Bullets {
  internal::PairFilter filter;
  btDefaultCollisionConfiguration config{SmallPools()};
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

} // namespace physics
