/*
 * Turns ObjectToRotate about the vertical axis, keeping the rate in h from one physics step to the
 * next.
 */
#include "garage/RotateObjectWithSwipe.h"

#include "platform/input/Touches.h"

void RotateObjectWithSwipe::OnPhysicsStep() {
  engine::Object* target = ObjectToRotate.Get();
  if (!target) return;
  const input::Touches* touches = input::Touches::Find(GetEngine());
  const int count = touches ? touches->Count() : 0;
  if (count == 1) {
    const float dx = touches->Get(0).delta.x;
    // With speed 2, a dx of 3 turns it by -6 degrees.
    if (dx != 0.0f) h = horizontalSpeed * dx;
  } else {
    h = 0;
  }
  target->GetTransform().Rotate(glm::vec3(0, 1, 0), -h);
}
