#pragma once
// A sphere collider; a non-uniform scale uses its largest axis.

#include "platform/physics/Collider.h"

namespace physics {

class SphereCollider : public Collider {
public:
  static void Describe(engine::TypeBuilder<SphereCollider>& t);

  float Radius() const { return radius_; }
  void SetRadius(float radius);

protected:
  void BuildPieces(const glm::vec3& scale, bool forBody, std::vector<Piece>& out) const override;

private:
  float radius_ = 0.5f;
};

} // namespace physics
