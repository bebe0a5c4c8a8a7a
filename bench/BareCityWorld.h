/*
 * Builds a Bullet world once, in the constructor: a ground slab, one compound body per built-up
 * block, a wedge per ramp and a box for each traffic car. Every body goes in through Add, and
 * PlaceCar also lists its body in `cars`, which PushCars walks. Stepping is left to the caller,
 * who calls PushCars before a step because Bullet clears applied forces once it has stepped.
 */
#pragma once
// The generated city's scenery and its traffic cars straight in Bullet, with none of our own
// layers: what the city benchmarks compare one of our physics frames against.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/engine/Object.h"
#include "platform/traffic/CityLayout.h"
#include "platform/traffic/TrafficCar.h"

struct BareCityWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btMotionState>> motions;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  // Borrowed pointers into `bodies`; they survive that vector's growth because each body is its
  // own heap allocation.
  std::vector<btRigidBody*> cars;

  // Mass 0 makes a static body, which needs no inertia. The body only borrows `shape`, so the
  // caller must keep it alive in `shapes`.
  btRigidBody* Add(btCollisionShape* shape, const btTransform& at, float mass) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    motions.push_back(std::make_unique<btDefaultMotionState>(at));
    bodies.push_back(std::make_unique<btRigidBody>(mass, motions.back().get(), shape, inertia));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }

  BareCityWorld(const traffic::CityLayout& layout, const std::vector<traffic::TrafficCar*>& traffic) {
    world.setGravity({0, -9.81f, 0});
    const auto b = layout.Bounds();
    btTransform t;
    t.setIdentity();
    // Half extents, so the slab reaches 40 past the bounds on each side; half height 1 centred at
    // y -1 puts its top at y 0.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(b.Size().x * 0.5f + 40, 1, b.Size().y * 0.5f + 40)));
    t.setOrigin({b.Center().x, -1, b.Center().y});
    Add(shapes.back().get(), t, 0);
    for (const auto& block : layout.blocks) {
      if (block.buildings.empty()) continue;
      auto compound = std::make_unique<btCompoundShape>();
      const glm::vec2 c = layout.BlockBounds(block.column, block.row).Center();
      for (const auto& g : block.buildings) {
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(g.width * 0.5f, g.height * 0.5f, g.depth * 0.5f)));
        btTransform local;
        local.setIdentity();
        // Child positions are relative to the block's centre, where the body is placed below; the
        // y of the 2D centre is world z.
        local.setOrigin({g.x - c.x, g.height * 0.5f, g.z - c.y});
        compound->addChildShape(local, shapes.back().get());
      }
      t.setOrigin({c.x, 0, c.y});
      Add(compound.get(), t, 0);
      shapes.push_back(std::move(compound));
    }
    for (const auto& r : layout.ramps) {
      auto mesh = std::make_unique<btTriangleMesh>();
      const float hw = r.width * 0.5f, hl = r.length * 0.5f;
      const btVector3 v[6] = {{-hw, 0, -hl}, {hw, 0, -hl}, {hw, 0, hl}, {-hw, 0, hl}, {hw, r.height, hl}, {-hw, r.height, hl}};
      // Six triangles: two for the slope rising towards +z, two for the upright back, one per
      // side. The underside is left open.
      const int tri[] = {0, 5, 4, 0, 4, 1, 3, 2, 4, 3, 4, 5, 0, 3, 5, 1, 4, 2};
      for (int i = 0; i < 18; i += 3) mesh->addTriangle(v[tri[i]], v[tri[i + 1]], v[tri[i + 2]]);
      shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true));
      // The shape reads its triangles from this mesh, so the mesh has to be kept as long as the
      // shape.
      meshes.push_back(std::move(mesh));
      t.setOrigin({r.x, 0, r.z});
      t.setRotation(btQuaternion(btVector3(0, 1, 0), glm::radians(r.heading)));
      Add(shapes.back().get(), t, 0);
      t.setRotation(btQuaternion::getIdentity());
    }
    // The cars where the traffic has them.
    shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.9f, 0.75f, 2.2f)));
    carShape = shapes.back().get();
    for (const traffic::TrafficCar* car : traffic) PlaceCar(car->GetObject(), 1200);
  }

  // A box car where `o` stands, driven like traffic.
  void PlaceCar(engine::Object& o, float mass) {
    const glm::vec3 p = o.GetTransform().Position();
    const glm::quat q = o.GetTransform().Rotation();
    btTransform at;
    // The box's half height, 0.75, plus a 0.02 gap above the object's position.
    at.setOrigin({p.x, p.y + 0.77f, p.z});
    at.setRotation({q.x, q.y, q.z, q.w});
    btRigidBody* body = Add(carShape, at, mass);
    // Cars can turn only about the vertical axis, so they never tip or roll.
    body->setAngularFactor({0, 1, 0});
    body->setFriction(0.05f);
    // Applying a force does not wake a sleeping body in Bullet.
    body->setActivationState(DISABLE_DEACTIVATION);
    cars.push_back(body);
  }

  // Each car pushed to 10 m/s along its heading, as the traffic's velocity control does.
  void PushCars(double step) {
    for (btRigidBody* car : cars) {
      const btVector3 forward = car->getWorldTransform().getBasis().getColumn(2);
      // The acceleration that would close the whole speed gap in one step, of which a tenth is
      // applied. From rest at 1/60 s: 600 m/s², cut to 60, times 1200 kg is 72,000 N, adding 1
      // m/s. `step` must not be zero.
      const btVector3 change = (forward * 10.0f - car->getLinearVelocity()) / static_cast<btScalar>(step);
      car->applyCentralForce(change * 0.1f / car->getInvMass());
    }
  }

  btCollisionShape* carShape = nullptr;
};
