/*
 * Turns an edge-length size into a single Bullet box each time the world rebuilds the collider.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"

namespace physics {

void BoxCollider::Describe(engine::TypeBuilder<BoxCollider>& t) {
  DescribeCommon(t);
  t.Field("size", &BoxCollider::size_);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = glm::max(size, glm::vec3(0.0f));
  ShapeChanged();
}

void BoxCollider::BuildPieces(const glm::vec3& scale, bool, std::vector<Piece>& out) const {
  Piece p;
  // Bullet takes half extents: size 2 at scale 3 gives 3. The floor keeps a zero or negative axis
  // from making a flat or inverted box.
  const glm::vec3 half = glm::max(size_ * scale * 0.5f, glm::vec3(0.001f));
  p.shape = std::make_unique<btBoxShape>(ToBullet(half));
  out.push_back(std::move(p));
}

} // namespace physics
