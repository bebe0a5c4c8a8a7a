#pragma once
// A collision as one side sees it: sent once when two solid colliders start touching (at least
// one of them on a dynamic body). The handler gets it by reference for the call only.

#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/ContactPoint.h"

namespace engine {
class Object;
}

namespace physics {

class Collider;
class RigidBody;

class Collision {
public:
  // Made by the physics world for each side of a pair that began touching.
  Collision(Collider& collider, Collider& other, RigidBody* body, RigidBody* otherBody,
            std::vector<ContactPoint> contacts, const glm::vec3& impulse, const glm::vec3& relativeVelocity)
      : collider_(&collider), other_(&other), body_(body), otherBody_(otherBody), contacts_(std::move(contacts)),
        impulse_(impulse), relativeVelocity_(relativeVelocity) {}

  // Our collider and body (the body may be null for static scenery).
  Collider& GetCollider() const { return *collider_; }
  RigidBody* Body() const { return body_; }
  // The collider we touched, its object (tags come from it) and its body, if any.
  Collider& OtherCollider() const { return *other_; }
  engine::Object& OtherObject() const;
  const std::string& OtherTag() const;
  RigidBody* OtherBody() const { return otherBody_; }
  // Never empty; the first is the deepest point.
  const std::vector<ContactPoint>& Contacts() const { return contacts_; }
  const ContactPoint& FirstContact() const { return contacts_.front(); }
  // Total impulse the contact applied to our side in the step it began (N·s).
  glm::vec3 Impulse() const { return impulse_; }
  // Our velocity minus the other's, both as they were before that step (m/s).
  glm::vec3 RelativeVelocity() const { return relativeVelocity_; }

private:
  Collider* collider_ = nullptr;
  Collider* other_ = nullptr;
  RigidBody* body_ = nullptr;
  RigidBody* otherBody_ = nullptr;
  std::vector<ContactPoint> contacts_;
  glm::vec3 impulse_{0.0f};
  glm::vec3 relativeVelocity_{0.0f};
};

} // namespace physics
