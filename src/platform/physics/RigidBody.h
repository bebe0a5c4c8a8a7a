#pragma once
// A simulated body: the colliders on its object and below it (down to another body) form its
// shape. Dynamic bodies move under gravity, forces and contacts and write their pose back to
// the object's transform after every physics step; kinematic bodies follow their transform
// (moving one pushes dynamic bodies out of the way). Moving the transform of a dynamic body
// teleports it.
//
// Forces and impulses wait for the next physics step and apply to that one step only, so a
// force asked for in a collision handler acts on the step that follows it.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class btRigidBody;
class btCompoundShape;

namespace physics {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,          // newtons, for one physics step
  Acceleration,   // m/s², for one physics step, whatever the mass
  Impulse,        // N·s, at once
  VelocityChange, // m/s, at once, whatever the mass
};

// Bits of the constraint mask: axes (world axes) a body may not move along or turn about.
enum Lock : std::uint32_t {
  kLockNone = 0,
  kLockPositionX = 1u << 0,
  kLockPositionY = 1u << 1,
  kLockPositionZ = 1u << 2,
  kLockRotationX = 1u << 3,
  kLockRotationY = 1u << 4,
  kLockRotationZ = 1u << 5,
  kLockPosition = kLockPositionX | kLockPositionY | kLockPositionZ,
  kLockRotation = kLockRotationX | kLockRotationY | kLockRotationZ,
  kLockAll = kLockPosition | kLockRotation,
};

class RigidBody : public engine::Component {
public:
  RigidBody();
  ~RigidBody() override;

  static void Describe(engine::TypeBuilder<RigidBody>& t);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  // --- Settings ------------------------------------------------------------------------------
  float Mass() const { return mass_; }
  void SetMass(float mass); // kilograms, at least 0.001
  // Velocity decays as e^(-drag·t) when nothing else acts (per second; 0 = none).
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool IsKinematic() const { return isKinematic_; }
  void SetKinematic(bool kinematic);
  // Centre of mass in the object's own axes (a car keeps it low so it does not tip over).
  glm::vec3 CenterOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(const glm::vec3& local);
  glm::vec3 WorldCenterOfMass() const;
  // Swept tests against thin scenery for fast bodies.
  bool ContinuousDetection() const { return continuous_; }
  void SetContinuousDetection(bool on);

  // --- Constraints ---------------------------------------------------------------------------
  std::uint32_t Locks() const { return locks_; }
  // Locked axes also lose their current velocity.
  void SetLocks(std::uint32_t locks);
  void FreezeAll() { SetLocks(kLockAll); }
  void ReleaseAll() { SetLocks(kLockNone); }

  // --- Motion --------------------------------------------------------------------------------
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Radians per second, world axes.
  glm::vec3 AngularVelocity() const;
  void SetAngularVelocity(const glm::vec3& velocity);
  // Velocity of a world point fixed to the body.
  glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;

  void AddForce(const glm::vec3& force, ForceMode kind = ForceMode::Force);
  void AddRelativeForce(const glm::vec3& localForce, ForceMode kind = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode kind = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode kind = ForceMode::Force);

  // Places the body (and its object) now: velocities stay, the next step starts here.
  void Teleport(const glm::vec3& position, const glm::quat& rotation);
  bool IsSleeping() const;
  void WakeUp();
  // Puts the body to rest at the next step (velocities zeroed).
  void Sleep();
  // Never fall asleep (a player's car whose wheels must keep sensing the ground).
  bool KeepAwake() const { return keepAwake_; }
  void SetKeepAwake(bool on);

  // --- For packages built on the world (vehicle controller) ----------------------------------
  // The Bullet body while this body is in the world (after PhysicsWorld::Flush), else null.
  // The pointer stays the same for the component's life, also while it is out of the world.
  btRigidBody* Bullet() const;
  bool InWorld() const { return joined_; }
  // The solid colliders that make up this body's shape, in part order.
  const std::vector<Collider*>& Parts() const { return parts_; }

private:
  friend class PhysicsWorld;

  void Rebuild();        // shape-level change: rebuilt at the next flush
  void ApplySettings();  // mass, drag, gravity, locks, swept tests onto the Bullet body
  void ApplyQueuedForces();
  void ZeroLockedVelocity();

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool continuous_ = false;
  bool keepAwake_ = false;
  glm::vec3 centerOfMass_{0.0f};
  std::uint32_t locks_ = kLockNone;

  // Motion kept while out of the world.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  // Queued for the next step.
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
  glm::vec3 impulse_{0.0f};
  glm::vec3 angularImpulse_{0.0f};
  bool sleepAsked_ = false;

  // World bookkeeping (PhysicsWorld).
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> shape_;
  std::vector<Collider*> parts_;
  std::vector<Collider*> triggers_; // attached trigger colliders
  bool wanted_ = false;
  bool joined_ = false;
  bool queued_ = false;
  bool dirty_ = true;
  bool inBullet_ = false;
  bool activeBeforeStep_ = false;
  int serial_ = 0;
  int memberSlot_ = -1;
  std::uint64_t version_ = 0;
  glm::vec3 preStepVelocity_{0.0f};
};

} // namespace physics
