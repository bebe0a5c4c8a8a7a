#pragma once
// What the physics world keeps about one collider: whether it should be and is in the world,
// the Bullet shapes built from it, its own Bullet object when it is not part of a body, and
// where it sits in the world's lists. Owned by the world; the collider holds a pointer to it
// and asks the world about it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/Collider.h"

class btCollisionObject;
class btCollisionShape;

namespace physics {

struct BodyRecord;

struct ColliderRecord {
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

  explicit ColliderRecord(Collider& collider) : self(&collider) {}

  Collider* self;
  bool wanted = false; // effectively enabled: should be in the world
  bool joined = false; // logically in the world (cleared at once on leave)
  bool queued = false;
  bool removed = false; // destroyed: out of the world for good, freed with the component // waiting in the world's pending list
  bool dirty = true;   // pieces must be rebuilt
  int serial = 0;      // stable id for deterministic pair order
  BodyRecord* owner = nullptr;
  std::vector<Collider::Piece> pieces;
  std::unique_ptr<btCollisionShape> standaloneShape; // compound of the pieces, when several
  std::unique_ptr<btCollisionObject> object;         // when not a part of a body
  bool objectInBullet = false;
  bool builtForBody = false;
  int partIndex = -1;         // first child index in the owner's compound
  std::uint64_t version = 0;  // transform version at the last pose push
  glm::vec3 builtScale{-1.0f};
  std::size_t standaloneSlot = kNoSlot; // index in the world's standalone list
  std::size_t memberSlot = kNoSlot;     // index in the world's member list
};

} // namespace physics
