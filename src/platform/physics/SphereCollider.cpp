/*
 * Turns a radius and the object's scale into one Bullet sphere.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

namespace physics {

void SphereCollider::Describe(engine::TypeBuilder<SphereCollider>& t) {
  DescribeCommon(t);
  t.Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::max(0.0f, radius);
  ShapeChanged();
}

void SphereCollider::BuildPieces(const glm::vec3& scale, bool, std::vector<Piece>& out) const {
  Piece p;
  // A sphere cannot stretch, so the largest axis counts: radius 0.5 at scale (1, 2, 3) becomes
  // 1.5.
  const float s = std::max({scale.x, scale.y, scale.z});
  p.shape = std::make_unique<btSphereShape>(std::max(radius_ * s, 0.001f));
  out.push_back(std::move(p));
}

} // namespace physics
