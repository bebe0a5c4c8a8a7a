#pragma once
// A capsule collider: `height` is the full length including both caps, along the object's
// x (direction 0), y (1) or z (2) axis.

#include "platform/physics/Collider.h"

namespace physics {

class CapsuleCollider : public Collider {
public:
  static void Describe(engine::TypeBuilder<CapsuleCollider>& t);

  float Radius() const { return radius_; }
  void SetRadius(float radius);
  float Height() const { return height_; }
  void SetHeight(float height);
  int Direction() const { return direction_; }
  void SetDirection(int axis);

  // The Bullet capsule for these sizes (shared with compound colliders' capsule parts).
  static std::unique_ptr<btCollisionShape> MakeShape(float radius, float height, int axis, const glm::vec3& scale);

protected:
  void BuildPieces(const glm::vec3& scale, bool forBody, std::vector<Piece>& out) const override;

private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

} // namespace physics
