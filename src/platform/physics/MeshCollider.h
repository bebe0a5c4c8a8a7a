#pragma once
// A triangle mesh collider for static scenery (roads, ramps, building blocks): `vertices` in the
// object's own axes and `triangles` as three vertex indices each. On a moving body a triangle
// mesh cannot collide, so there it stands in as the convex hull of its vertices.

#include <vector>

#include "platform/physics/Collider.h"

namespace physics {

class MeshCollider : public Collider {
public:
  static void Describe(engine::TypeBuilder<MeshCollider>& t);

  const std::vector<glm::vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  // Triangles naming a missing vertex are dropped (with a warning) when the shape is built.
  void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);

protected:
  void BuildPieces(const glm::vec3& scale, bool forBody, std::vector<Piece>& out) const override;

private:
  std::vector<glm::vec3> vertices_;
  std::vector<int> triangles_;
};

} // namespace physics
