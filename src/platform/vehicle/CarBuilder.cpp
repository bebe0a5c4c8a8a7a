/*
 * Assembles a car from one set of tuning numbers: first the root object with collider and body,
 * then the wheel and steering nodes as its children, and last the controller that is returned. The
 * same tuning feeds every stage, so collider, wheels and controller agree on the car's dimensions.
 * The engine creates the objects; the caller gets only a pointer to the controller.
 */
#include "platform/vehicle/CarBuilder.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

namespace vehicle {

VehicleController* CarBuilder::Build(engine::Engine& engine, const VehicleTuning& tuning, const glm::vec3& position,
                                     float headingDegrees, const std::string& name) {
  engine::Object* car = engine.CreateObject(name);
  car->SetTag("Player");
  car->GetTransform().SetPositionAndRotation(position,
                                             glm::angleAxis(glm::radians(headingDegrees), glm::vec3(0, 1, 0)));
  auto* box = car->AddComponent<physics::BoxCollider>();
  box->SetSize(tuning.bodySize);
  box->SetCenter(tuning.bodyCenter);
  box->SetFriction(tuning.bodyFriction);
  auto* body = car->AddComponent<physics::RigidBody>();
  body->SetMass(tuning.mass);
  body->SetCenterOfMass(tuning.centerOfMass);

  // Wheel nodes where the wheels hang with the suspension fully out: the car then settles
  // with its origin close to the ground.
  const float sag = 9.81f / (4.0f * tuning.suspensionStiffness);
  // Sag is how far four springs give under the car's weight. Mass does not appear because the
  // stiffness is taken per kilogram of car. With stiffness 35 the sag is 9.81 / 140 = 0.07, so a
  // 0.35 wheel sits at y = 0.28. The stiffness must be above zero.
  const float y = tuning.wheelRadius - sag;
  // The track is the full distance between left and right wheels: 1.5 puts them at -0.75 and 0.75.
  const float x = tuning.track * 0.5f;
  struct Corner {
    const char* name;
    float x, z;
    bool front;
  };
  const Corner corners[] = {{"WheelFL", -x, tuning.frontAxle, true},
                            {"WheelFR", x, tuning.frontAxle, true},
                            {"WheelRL", -x, tuning.rearAxle, false},
                            {"WheelRR", x, tuning.rearAxle, false}};
  for (const Corner& c : corners) {
    engine::Object* node = engine.CreateObject(c.name);
    node->GetTransform().SetParent(&car->GetTransform(), false);
    node->GetTransform().SetLocalPosition({c.x, y, c.z});
    node->AddComponent<VehicleWheel>()->Setup(c.front, tuning.wheelRadius, tuning.suspensionDistance);
  }
  engine::Object* steering = engine.CreateObject("SteeringWheel");
  steering->GetTransform().SetParent(&car->GetTransform(), false);
  // A fixed place left of the centre line, not derived from the tuning, so it is the same for
  // every car built here.
  steering->GetTransform().SetLocalPosition({-0.37f, 1.05f, 0.35f});

  auto* controller = car->AddComponent<VehicleController>();
  controller->SetTuning(tuning);
  controller->SetSteeringWheel(steering);
  return controller;
}

VehicleController* CarBuilder::Build(engine::Engine& engine, const std::string& tuningPath, const glm::vec3& position,
                                     float headingDegrees, const std::string& name) {
  return Build(engine, VehicleTuning::Load(tuningPath), position, headingDegrees, name);
}

} // namespace vehicle
