#pragma once
// One simple shape inside a compound collider, placed in the collider's own axes.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/TypeBuilder.h"

namespace physics {

enum class PartShape { Box = 0, Sphere = 1, Capsule = 2 };

struct ColliderPart {
  PartShape shape = PartShape::Box;
  glm::vec3 center{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 size{1.0f};  // box: full edge lengths
  float radius = 0.5f;   // sphere and capsule
  float height = 2.0f;   // capsule, caps included
  int direction = 1;     // capsule axis: 0 x, 1 y, 2 z

  static void Describe(engine::TypeBuilder<ColliderPart>& t) {
    t.Field("shape", &ColliderPart::shape)
        .Field("center", &ColliderPart::center)
        .Field("rotation", &ColliderPart::rotation)
        .Field("size", &ColliderPart::size)
        .Field("radius", &ColliderPart::radius)
        .Field("height", &ColliderPart::height)
        .Field("direction", &ColliderPart::direction);
  }
};

} // namespace physics
