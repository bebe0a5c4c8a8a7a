/*
 * Finds the vehicle controller and the animator once at start, then copies the wheel's rotation
 * into the animator frame by frame.
 */
#include "presentation/DriverAnimator.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/SteeringLean.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/VehicleController.h"

void DriverAnimator::OnStarted() {
  vehicleController = GetObject().GetComponentInParent<vehicle::VehicleController>();
  anim = GetComponent<animation::Animator>();
  if (animation::Animator* a = anim.Get()) a->SetBool("sit", true);
}

void DriverAnimator::OnFrame() {
  vehicle::VehicleController* vc = vehicleController.Get();
  animation::Animator* a = anim.Get();
  // A figure with no vehicle above it or no animator is left alone, and so is one whose vehicle
  // has no wheel object.
  if (!vc || !a) return;
  engine::Object* wheel = vc->SteeringWheel();
  if (!wheel) return;
  const glm::quat q = wheel->GetTransform().LocalRotation();
  // The half-angle sine does not grow in proportion to the angle: a wheel turned by 60° gives
  // −0.5, one turned by 180° gives −1.
  a->SetFloat(animation::SteeringLean::kParameter, -q.z);
}

void DriverAnimator::Describe(engine::TypeBuilder<DriverAnimator>& t) {
  t.Field("vehicleController", &DriverAnimator::vehicleController).Field("anim", &DriverAnimator::anim);
}
