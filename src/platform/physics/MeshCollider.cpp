/*
 * Builds either a convex hull or a triangle mesh from the same vertices, depending on whether the
 * pieces go to a moving body. The hull ignores the triangle list; the mesh path checks each index
 * and yields no piece when no triangle is left.
 */
#include "platform/physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/physics/BulletMath.h"

namespace physics {

void MeshCollider::Describe(engine::TypeBuilder<MeshCollider>& t) {
  DescribeCommon(t);
  t.Field("vertices", &MeshCollider::vertices_).Field("triangles", &MeshCollider::triangles_);
}

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  ShapeChanged();
}

void MeshCollider::BuildPieces(const glm::vec3& scale, bool forBody, std::vector<Piece>& out) const {
  if (vertices_.empty()) return;
  if (forBody) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which is then done once after the last point.
    for (const glm::vec3& v : vertices_) hull->addPoint(ToBullet(v * scale), false);
    hull->recalcLocalAabb();
    Piece p;
    p.shape = std::move(hull);
    out.push_back(std::move(p));
    return;
  }
  auto mesh = std::make_shared<btTriangleMesh>(true, false);
  const int count = static_cast<int>(vertices_.size());
  int dropped = 0;
  // One or two indices left over at the end are ignored: with 7 indices the loop runs at 0 and 3
  // only.
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
      ++dropped;
      continue;
    }
    mesh->addTriangle(ToBullet(vertices_[static_cast<std::size_t>(a)] * scale),
                      ToBullet(vertices_[static_cast<std::size_t>(b)] * scale),
                      ToBullet(vertices_[static_cast<std::size_t>(c)] * scale), false);
  }
  if (dropped > 0)
    engine::Log::Warning("MeshCollider on " + GetObject().Name() + ": " + std::to_string(dropped) +
                         " triangles name a missing vertex");
  // Bullet's triangle tree cannot be built from an empty mesh.
  if (mesh->getNumTriangles() == 0) return;
  Piece p;
  p.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  // The shape keeps only a raw pointer to the mesh, so the piece must own it. Piece declares data
  // before shape, and members are destroyed in reverse order, so the shape goes first.
  p.data = std::move(mesh);
  out.push_back(std::move(p));
}

} // namespace physics
