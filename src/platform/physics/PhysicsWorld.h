#pragma once
// The physics world: a Bullet dynamics world in the engine's frame loop.
//
// Each fixed step (after every component's physics-step hook): queued joins and leaves are
// applied, moved transforms and queued forces go into Bullet, the world steps once, dynamic
// bodies write their poses back, and then the step's events go out, in a stable order:
// trigger entered (first step of an overlap), stayed (every later step of it), left, then
// collisions (the step two solids start touching).
//
// Handlers may show, hide, create and destroy objects. A collider switched off in a handler
// stops receiving and causing events at once; the Bullet side of every change is applied after
// the handlers have run, so Bullet is never changed while its pairs are being read.
//
// The world keeps its own record of every collider and body it has seen (ColliderRecord,
// BodyRecord: the Bullet objects and shapes, membership, serials); the components hold a
// pointer to theirs and tell the world when they are enabled, disabled, destroyed or changed.
//
// The code is split by topic: PhysicsWorld.cpp (the world and its step),
// PhysicsWorldMembership.cpp (requests from components, and the flush that brings Bullet in
// line with them), PhysicsWorldEvents.cpp (trigger and collision events),
// PhysicsWorldQueries.cpp (rays and overlaps).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <LinearMath/btScalar.h>
#include <glm/vec3.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/physics/QueryFilter.h"
#include "platform/physics/RayHit.h"
#include "platform/physics/TriggerPairs.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btPersistentManifold;
class btVector3;

namespace engine {
class Component;
class Object;
} // namespace engine

namespace physics {

struct BodyRecord;
class Collider;
struct ColliderRecord;
class RigidBody;

class PhysicsWorld final : public engine::EngineSystem {
public:
  struct Settings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    int solverIterations = 10;
  };

  // Bullet collision filter groups of our objects, for code that queries Bullet directly.
  static constexpr int kGroupStatic = 1 << 0;      // scenery without a body
  static constexpr int kGroupDynamic = 1 << 1;
  static constexpr int kGroupKinematic = 1 << 2;
  static constexpr int kGroupTrigger = 1 << 3;     // trigger without a body
  static constexpr int kGroupBodyTrigger = 1 << 4; // trigger moving with a body
  static constexpr int kGroupQuery = 1 << 5;       // rays and probes
  static constexpr int kSolidGroups = kGroupStatic | kGroupDynamic | kGroupKinematic;
  static constexpr int kTriggerGroups = kGroupTrigger | kGroupBodyTrigger;

  PhysicsWorld();
  explicit PhysicsWorld(const Settings& settings);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world installed in the running engine, or null.
  static PhysicsWorld* Current();

  void PhysicsStep(double fixedDelta) override;

  glm::vec3 Gravity() const;
  void SetGravity(const glm::vec3& gravity);

  // --- Queries (triggers excluded unless the filter asks for them) ---------------------------
  // Closest hit along the ray; `direction` need not be unit length.
  std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                const QueryFilter& filter = {});
  // Every hit along the ray, nearest first.
  std::vector<RayHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                 const QueryFilter& filter = {});
  // Colliders overlapping a sphere, in a stable order.
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, const QueryFilter& filter = {});

  // --- Requests from colliders and bodies ----------------------------------------------------
  // A record for a component that has met this world (kept until Remove).
  ColliderRecord& Add(Collider& collider);
  BodyRecord& Add(RigidBody& body);
  // Effectively enabled: joins at the next flush.
  void Enable(ColliderRecord& record);
  void Enable(BodyRecord& record);
  // Switched off: gone for events and queries at once, out of Bullet at the next flush.
  void Disable(ColliderRecord& record);
  void Disable(BodyRecord& record);
  // Destroyed: out of the world for good, now.
  void Remove(ColliderRecord& record);
  void Remove(BodyRecord& record);
  // The component itself goes: the record (and the Bullet objects in it) is freed.
  void Release(ColliderRecord& record);
  void Release(BodyRecord& record);
  // A collider's shape, trigger flag, centre or material changed: rebuilt at the next flush.
  void ShapeChanged(ColliderRecord& record);
  // A body's kind or centre of mass changed: its shape is rebuilt at the next flush.
  void Rebuild(BodyRecord& record);
  // A body's mass, drag, gravity, locks, swept tests or keep-awake changed: applied now.
  void SettingsChanged(BodyRecord& record);

  // --- For packages built on the world -------------------------------------------------------
  // Applies queued joins, leaves and rebuilds now (done before every step and query; does
  // nothing while events are being sent).
  void Flush();
  // The Bullet world (a vehicle adds its action here and keeps its own wheel raycaster).
  btDiscreteDynamicsWorld& Bullet();
  // The collider or body behind a Bullet object of this world (null for foreign objects).
  // `childIndex` picks the part of a body's compound shape.
  static Collider* ColliderOf(const btCollisionObject* object, int childIndex = -1);
  static RigidBody* BodyOf(const btCollisionObject* object);
  // True when a query with `filter` may report `collider`.
  static bool Accepts(const QueryFilter& filter, const Collider& collider);
  // Bullet's own ray test against convex shapes misses very large boxes (the city's ground
  // slab), so rays meet boxes here, exactly (RayBox): for an object that is one box, or a
  // compound of boxes only, every box the filter accepts and the ray from `from` to `to` enters
  // is offered as (entry fraction, collider, outward normal), and the result is true (the
  // object is done with). False for other shapes, which are left to Bullet.
  using BoxHitOffer = std::function<void(btScalar fraction, Collider* collider, const btVector3& normal)>;
  static bool RayTestBoxes(const btCollisionObject* object, const btVector3& from, const btVector3& to,
                           const QueryFilter& filter, const BoxHitOffer& offer);

  // --- Diagnostics ---------------------------------------------------------------------------
  std::uint64_t Steps() const { return steps_; }
  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  int ColliderCount() const;
  std::size_t TriggerPairCount() const { return triggerPairs_.Count(); }
  std::size_t TouchingPairCount() const { return touching_.size(); }

private:
  struct Bullets;
  struct Touch; // a solid pair that began touching this step, with its contact points
  struct TouchManifold {
    std::uint64_t key;
    const btPersistentManifold* manifold;
  };

  // Membership (PhysicsWorldMembership.cpp).
  bool Owns(const ColliderRecord* r) const;
  bool Owns(const BodyRecord* r) const;
  void Request(ColliderRecord& r);
  void Request(BodyRecord& r);
  void ReconcileBody(BodyRecord& b);
  void ReconcileCollider(ColliderRecord& c);
  void DetachCollider(ColliderRecord& c);
  void BuildPieces(ColliderRecord& c, bool forBody);
  void RebuildBody(BodyRecord& b);
  void ApplySettings(BodyRecord& b);
  void ApplyQueuedForces(BodyRecord& b);
  BodyRecord* OwnerFor(const Collider& c) const;

  // The step (PhysicsWorld.cpp).
  void PushPoses();
  void PullPoses();

  // Events (PhysicsWorldEvents.cpp).
  void Gather();
  void Dispatch();
  void SendTrigger(TriggerEventKind kind, Collider& self, Collider& other);
  void SendCollision(const Touch& touch, bool sideA);
  void ReadContacts(Touch& t, const btPersistentManifold& m);
  void DropPairs(const ColliderRecord& c);
  void DropTouches(int objectSerial);

  std::unique_ptr<Bullets> bt_;
  std::vector<std::unique_ptr<ColliderRecord>> colliderRecords_; // every collider that met this world
  std::vector<std::unique_ptr<BodyRecord>> bodyRecords_;
  std::vector<BodyRecord*> bodies_;         // joined, in join order
  std::vector<ColliderRecord*> standalone_; // colliders with their own Bullet object
  std::vector<ColliderRecord*> pendingColliders_;
  std::vector<BodyRecord*> pendingBodies_;
  TriggerPairs triggerPairs_;             // overlapping after the last step
  std::vector<std::uint64_t> touching_;   // object pairs touching after the last step, sorted
  std::vector<TriggerPairs::Event> triggerEvents_;
  std::vector<TouchManifold> touchManifolds_;
  std::vector<Touch> touches_;
  bool locked_ = false;
  int nextSerial_ = 1;
  std::uint64_t steps_ = 0;
};

} // namespace physics
