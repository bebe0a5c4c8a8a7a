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

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class btCollisionShape;

namespace physics {

struct ColliderRecord;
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
  RigidBody* AttachedBody() const;
  // In the world now (enabled, object shown, a physics world installed).
  bool InWorld() const;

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

  // The world's record of this collider (null while no physics world has seen it).
  ColliderRecord* Record() const { return record_; }

protected:
  Collider();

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
  void JoinWorld();  // find the running world and get a record from it (once)
  void LeaveWorld(); // hand the record back

  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
  int layer_ = 0;
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  PhysicsWorld* world_ = nullptr;
  ColliderRecord* record_ = nullptr; // owned by world_
};

} // namespace physics
