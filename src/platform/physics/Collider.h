#pragma once
// Base of every collider component: a shape on an object, solid or a trigger volume.
//
// A solid collider under a rigid body (on the body's object or below it) becomes one part of
// that body's shape; without a body it is static scenery. A trigger collider never pushes
// anything: it reports other colliders entering, staying in and leaving it, to the components of
// both objects (and of the bodies they belong to). Pairs are only considered when at least one
// side belongs to a rigid body, so static triggers and static scenery never pair.
//
// Hidden is hidden: when the collider or its object is switched off it leaves the world at
// once, with no leave event for either side; switched on again while still overlapping, it
// enters anew. Sizes are read with the object's world scale when the collider joins the world
// (and again after a size field or the scale changes).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace physics {

class PhysicsWorld;
class RigidBody;

class Collider : public engine::Component {
public:
  ~Collider() override;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape in the object's own axes (scaled with the object).
  glm::vec3 Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  // 0..31; ray and overlap queries filter on it.
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  float Friction() const { return friction_; }
  void SetFriction(float friction);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  // Tags come from the object.
  const std::string& Tag() const;
  bool CompareTag(const std::string& tag) const;
  // The rigid body this collider moves with, if any (on this object or an ancestor).
  RigidBody* AttachedBody() const { return joined_ ? owner_ : nullptr; }
  // In the world now (enabled, object shown, a physics world installed).
  bool InWorld() const { return joined_; }

protected:
  Collider();

  // One convex or concave piece of the collider, in the collider's frame (its object's
  // position and rotation with the centre offset applied).
  struct Piece {
    std::shared_ptr<void> data; // what the shape points into (triangle data), freed after it
    std::unique_ptr<btCollisionShape> shape;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // The pieces for the given world scale. `forBody`: the pieces become parts of a moving body
  // (concave triangle meshes are not allowed there).
  virtual void BuildPieces(const glm::vec3& scale, bool forBody, std::vector<Piece>& out) const = 0;
  // Subclasses call this when a size changes at run time: the shape is rebuilt.
  void ShapeChanged();

  template <class T>
  static void DescribeCommon(engine::TypeBuilder<T>& t) {
    t.Field("isTrigger", &Collider::isTrigger_)
        .Field("center", &Collider::center_)
        .Field("layer", &Collider::layer_)
        .Field("friction", &Collider::friction_)
        .Field("bounciness", &Collider::bounciness_);
  }

private:
  friend class PhysicsWorld;
  friend class RigidBody;

  void Changed(); // queue a rebuild with the world

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  int layer_ = 0;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  // World bookkeeping (PhysicsWorld).
  PhysicsWorld* world_ = nullptr;
  bool wanted_ = false;  // effectively enabled: should be in the world
  bool joined_ = false;  // logically in the world (cleared at once on leave)
  bool queued_ = false;  // waiting in the world's pending list
  bool dirty_ = true;    // pieces must be rebuilt
  int serial_ = 0;       // stable id for deterministic pair order
  RigidBody* owner_ = nullptr;
  std::vector<Piece> pieces_;
  std::unique_ptr<btCollisionShape> standaloneShape_; // compound of the pieces, when several
  std::unique_ptr<btCollisionObject> object_;         // when not a part of a body
  bool objectInBullet_ = false;
  bool builtForBody_ = false;
  int partIndex_ = -1;           // first child index in the owner's compound
  std::uint64_t version_ = 0;         // transform version at the last pose push
  glm::vec3 builtScale_{-1.0f};
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t standaloneSlot_ = kNoSlot; // index in the world's standalone list
  int memberSlot_ = -1;                  // index in the world's member list
};

} // namespace physics
