/*
 * Builds one piece per part, in list order, so a single collider can carry many boxes, spheres and
 * capsules. Changing the list asks for a rebuild, and an empty list yields no pieces.
 */
#include "platform/physics/CompoundCollider.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CapsuleCollider.h"

namespace physics {

void CompoundCollider::Describe(engine::TypeBuilder<CompoundCollider>& t) {
  DescribeCommon(t);
  t.Field("parts", &CompoundCollider::parts_);
}

void CompoundCollider::SetParts(std::vector<ColliderPart> parts) {
  parts_ = std::move(parts);
  ShapeChanged();
}

void CompoundCollider::AddPart(const ColliderPart& part) {
  parts_.push_back(part);
  ShapeChanged();
}

void CompoundCollider::BuildPieces(const glm::vec3& scale, bool, std::vector<Piece>& out) const {
  for (const ColliderPart& part : parts_) {
    Piece p;
    p.position = part.center * scale;
    // Parts can be filled in with a quaternion of any length, but Bullet needs a unit one for a
    // pure rotation.
    p.rotation = glm::normalize(part.rotation);
    switch (part.shape) {
      case PartShape::Sphere:
        // A sphere cannot stretch unevenly, so the largest axis scale wins: radius 0.5 at scale
        // (1, 2, 3) gives 1.5.
        p.shape = std::make_unique<btSphereShape>(std::max(part.radius * std::max({scale.x, scale.y, scale.z}), 0.001f));
        break;
      case PartShape::Capsule:
        p.shape = CapsuleCollider::MakeShape(part.radius, part.height, part.direction, scale);
        break;
      case PartShape::Box:
      default:
        p.shape = std::make_unique<btBoxShape>(ToBullet(glm::max(part.size * scale * 0.5f, glm::vec3(0.001f))));
        break;
    }
    out.push_back(std::move(p));
  }
}

} // namespace physics
