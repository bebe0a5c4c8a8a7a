#pragma once
// A box collider: `size` is the full edge length along each of the object's axes.

#include "platform/physics/Collider.h"

namespace physics {

class BoxCollider : public Collider {
public:
  static void Describe(engine::TypeBuilder<BoxCollider>& t);

  glm::vec3 Size() const { return size_; }
  void SetSize(const glm::vec3& size);

protected:
  void BuildPieces(const glm::vec3& scale, bool forBody, std::vector<Piece>& out) const override;

private:
  glm::vec3 size_{1.0f};
};

} // namespace physics
