#pragma once
// What a ray query found: the collider, its object, where, the surface normal and how far.

#include <glm/vec3.hpp>

namespace engine {
class Object;
}

namespace physics {

class Collider;
class RigidBody;

struct RayHit {
  Collider* collider = nullptr;
  engine::Object* object = nullptr; // the collider's object (tags come from it)
  RigidBody* body = nullptr;        // the body the collider belongs to, if any
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};           // unit, facing the ray's origin side
  float distance = 0.0f;            // from the origin along the ray
};

} // namespace physics
