/*
 * Builds small physics scenes and keeps a log of what happens in them. The Make functions create
 * an object, place it, give it a collider and, if asked, a body; Listen then adds a recorder to
 * it. The recorder notes each event with the current step number, then runs the test's optional
 * callback. World and the recorder both use the current physics world, so an engine that has one
 * must be alive.
 */
#pragma once
// Small helpers for the physics tests: objects with a body and a collider in one call, and a
// component that records every trigger and collision event it receives.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace physics_test {

// Exactly one physics step per engine frame.
constexpr double kStep = 1.0 / 50.0;

struct Heard {
  std::string kind; // "entered", "stayed", "left", "collision"
  // The other object's name is copied as text, so an entry can still be counted after that object
  // is destroyed.
  std::string other;
  std::uint64_t step;
};

class EventRecorder : public engine::Component {
public:
  std::vector<Heard> heard;
  std::vector<physics::Collision> collisions;
  std::function<void(physics::Collider&)> onEntered;
  std::function<void(const physics::Collision&)> onCollision;

  void OnTriggerEntered(physics::Collider& other) override {
    Note("entered", other);
    if (onEntered) onEntered(other);
  }
  void OnTriggerStayed(physics::Collider& other) override { Note("stayed", other); }
  void OnTriggerLeft(physics::Collider& other) override { Note("left", other); }
  void OnCollision(const physics::Collision& c) override {
    Note("collision", c.OtherCollider());
    // Stored before the callback runs, so the event is on record even if the callback destroys one
    // of the objects.
    collisions.push_back(c);
    if (onCollision) onCollision(c);
  }

  // An empty `other` matches every name, so Count("entered") counts all entries of that kind.
  int Count(const std::string& kind, const std::string& other = "") const {
    int n = 0;
    for (const Heard& h : heard)
      if (h.kind == kind && (other.empty() || h.other == other)) ++n;
    return n;
  }

private:
  void Note(const char* kind, physics::Collider& other) {
    heard.push_back({kind, other.GetObject().Name(), physics::PhysicsWorld::Current()->Steps()});
  }
};

enum class BodyKind { None, Dynamic, Kinematic };

inline engine::Object* MakeBox(engine::Engine& e, const std::string& name, const glm::vec3& position,
                               const glm::vec3& size, BodyKind body = BodyKind::None, bool trigger = false) {
  engine::Object* o = e.CreateObject(name);
  o->GetTransform().SetPosition(position);
  auto* c = o->AddComponent<physics::BoxCollider>();
  c->SetSize(size);
  c->SetTrigger(trigger);
  // Without a body the collider is static scenery. Boxes default to that, while MakeBall defaults
  // to a dynamic body.
  if (body != BodyKind::None) o->AddComponent<physics::RigidBody>()->SetKinematic(body == BodyKind::Kinematic);
  return o;
}

inline engine::Object* MakeBall(engine::Engine& e, const std::string& name, const glm::vec3& position, float radius,
                                BodyKind body = BodyKind::Dynamic, bool trigger = false) {
  engine::Object* o = e.CreateObject(name);
  o->GetTransform().SetPosition(position);
  auto* c = o->AddComponent<physics::SphereCollider>();
  c->SetRadius(radius);
  c->SetTrigger(trigger);
  if (body != BodyKind::None) o->AddComponent<physics::RigidBody>()->SetKinematic(body == BodyKind::Kinematic);
  return o;
}

inline EventRecorder* Listen(engine::Object* o) { return o->AddComponent<EventRecorder>(); }

inline physics::PhysicsWorld& World() { return *physics::PhysicsWorld::Current(); }

} // namespace physics_test
