#pragma once
// One point where two colliders touch, seen from one side of the contact.

#include <glm/vec3.hpp>

namespace physics {

class Collider;

struct ContactPoint {
  glm::vec3 point{0.0f};    // world position, midway between the two surfaces
  glm::vec3 normal{0.0f};   // unit, from the other collider towards this one
  float separation = 0.0f;  // negative while the shapes overlap
  float impulse = 0.0f;     // normal impulse the solver applied this step (N·s)
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

} // namespace physics
