/*
 * Builds one Bullet capsule from a radius, a full height and an axis. The setters bring their
 * values into range and then ask for a rebuild, and the sizing itself sits in a static function so
 * that compound parts get the same result.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

namespace physics {

void CapsuleCollider::Describe(engine::TypeBuilder<CapsuleCollider>& t) {
  DescribeCommon(t);
  t.Field("radius", &CapsuleCollider::radius_).Field("height", &CapsuleCollider::height_).Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::max(0.0f, radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::max(0.0f, height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(float radius, float height, int axis, const glm::vec3& scale) {
  // Compound parts pass their direction in without going through SetDirection, and the value
  // indexes scale below.
  axis = std::clamp(axis, 0, 2);
  const float across = axis == 0 ? std::max(scale.y, scale.z) : axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y);
  // Radius 0.5 and height 2 along y at scale (1, 3, 2) give r = 1 and straight = 6 - 2 = 4. A
  // height below two radii ends as a sphere.
  const float r = std::max(radius * across, 0.001f);
  // Bullet measures the straight part between the caps.
  const float straight = std::max(height * scale[axis] - 2.0f * r, 0.0f);
  if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
  if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
  return std::make_unique<btCapsuleShape>(r, straight);
}

void CapsuleCollider::BuildPieces(const glm::vec3& scale, bool, std::vector<Piece>& out) const {
  Piece p;
  p.shape = MakeShape(radius_, height_, direction_, scale);
  out.push_back(std::move(p));
}

} // namespace physics
