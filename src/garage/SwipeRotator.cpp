/*
 * Turns the target every frame by the horizontal pointer axis, scaled by speed and frame time.
 */
#include "garage/SwipeRotator.h"

#include "platform/engine/Time.h"
#include "platform/input/MouseAxes.h"

void SwipeRotator::OnStarted() {
  if (!objToRotate) objToRotate = &GetObject();
}

void SwipeRotator::OnFrame() {
  engine::Object* target = objToRotate.Get();
  if (!target) return;
  const input::MouseAxes* axes = input::MouseAxes::Find(GetEngine());
  x = axes ? axes->Axis("Mouse X") : 0.0f;
  // Axis 2 at speed 150 over 0.02 s gives -6 degrees.
  target->GetTransform().Rotate(glm::vec3(0, 1, 0), -(x * rotateSpeed * static_cast<float>(engine::Time::DeltaTime())));
}
