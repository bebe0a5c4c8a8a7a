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

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class btRigidBody;

namespace physics {

struct BodyRecord;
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

// 1 along the axes a body may move along (turn about), 0 along the locked ones.
glm::vec3 LinearFreedom(std::uint32_t locks);
glm::vec3 AngularFreedom(std::uint32_t locks);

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
  bool InWorld() const;

  // The world's record of this body (null when the run has no physics world).
  BodyRecord* Record() const { return record_; }

private:
  void JoinWorld();  // find the running world and get a record from it (once)
  void LeaveWorld(); // hand the record back
  void SettingsChanged(); // mass, drag, gravity, locks, swept tests: onto Bullet now
  void Rebuild();         // kind or centre of mass: the shape is rebuilt at the next flush
  // The Bullet body while it is in the Bullet world, else null.
  btRigidBody* Live() const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool continuous_ = false;
  bool keepAwake_ = false;
  glm::vec3 centerOfMass_{0.0f};
  std::uint32_t locks_ = kLockNone;

  PhysicsWorld* world_ = nullptr;
  BodyRecord* record_ = nullptr; // owned by world_: the Bullet side, motion and queued forces
};

} // namespace physics
