/*
 * Enters the rigid body and the concrete collider types in the engine's type registry; the
 * abstract Collider base has no entry.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CompoundCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

void RegisterPhysicsComponents() {
  auto& r = engine::TypeRegistry::Instance();
  // Each string is the name its type is registered under, so changing one changes how data must
  // refer to it.
  r.Register<physics::RigidBody>("RigidBody");
  r.Register<physics::BoxCollider>("BoxCollider");
  r.Register<physics::SphereCollider>("SphereCollider");
  r.Register<physics::CapsuleCollider>("CapsuleCollider");
  r.Register<physics::MeshCollider>("MeshCollider");
  r.Register<physics::CompoundCollider>("CompoundCollider");
}
