#pragma once
// What the physics world keeps about one rigid body: the Bullet body and its compound shape,
// the colliders that form it, its motion while it is out of Bullet, the forces queued for the
// next step, and where it sits in the world's lists. Owned by the world; the body component
// holds a pointer to it and asks the world about it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

class btCompoundShape;
class btRigidBody;

namespace physics {

struct ColliderRecord;
class RigidBody;

struct BodyRecord {
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  explicit BodyRecord(RigidBody& body) : self(&body) {}

  RigidBody* self;
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> shape;
  std::vector<ColliderRecord*> parts;    // solid colliders forming the shape, in part order
  std::vector<ColliderRecord*> triggers; // attached trigger colliders
  bool wanted = false;
  bool joined = false;
  bool queued = false;
  bool removed = false; // destroyed: out of the world for good, freed with the component
  bool dirty = true;
  bool inBullet = false;
  bool activeBeforeStep = false;
  int serial = 0;
  std::size_t memberSlot = kNoSlot;
  std::uint64_t version = 0;
  glm::vec3 preStepVelocity{0.0f};

  // Motion kept while out of Bullet.
  glm::vec3 velocity{0.0f};
  glm::vec3 angularVelocity{0.0f};
  // Queued for the next step.
  glm::vec3 force{0.0f};
  glm::vec3 torque{0.0f};
  glm::vec3 impulse{0.0f};
  glm::vec3 angularImpulse{0.0f};
  bool sleepAsked = false;
};

} // namespace physics
