#pragma once
// Several simple shapes as one collider: a city block with its buildings as one piece of
// scenery (one broadphase entry instead of dozens), or a car body made of a few boxes. Events
// and queries report the compound collider itself, whichever part was touched.

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/physics/ColliderPart.h"

namespace physics {

class CompoundCollider : public Collider {
public:
  static void Describe(engine::TypeBuilder<CompoundCollider>& t);

  const std::vector<ColliderPart>& Parts() const { return parts_; }
  void SetParts(std::vector<ColliderPart> parts);
  void AddPart(const ColliderPart& part);

protected:
  void BuildPieces(const glm::vec3& scale, bool forBody, std::vector<Piece>& out) const override;

private:
  std::vector<ColliderPart> parts_;
};

} // namespace physics
