#include "garage/RotateCameraAround.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Time.h"

void RotateCameraAround::OnStarted() {
  if (!ObjectLookAt) ObjectLookAt = &GetObject();
}

void RotateCameraAround::OnFrame() {
  engine::Object* target = ObjectLookAt.Get();
  if (!target) return;
  engine::Transform& me = GetTransform();
  const glm::vec3 centre = target->GetTransform().Position();
  if (target != &GetObject()) me.LookAt(centre);
  // Orbit: the position turns about the vertical through the centre, and so does the heading.
  const float degrees = speed * static_cast<float>(engine::Time::DeltaTime());
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
  me.SetPositionAndRotation(centre + turn * (me.Position() - centre), turn * me.Rotation());
}
