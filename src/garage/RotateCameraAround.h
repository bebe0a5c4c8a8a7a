#pragma once
// Keeps its node looking at a target and orbits it about the world up axis: the showroom camera.
// Without a target it looks at (and orbits) its own position.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class RotateCameraAround : public engine::Component {
public:
  engine::Ref<engine::Object> ObjectLookAt;
  // Degrees per second.
  float speed = 10;

  static void Describe(engine::TypeBuilder<RotateCameraAround>& t) {
    t.Field("ObjectLookAt", &RotateCameraAround::ObjectLookAt).Field("speed", &RotateCameraAround::speed);
  }

  void OnStarted() override;
  void OnFrame() override;
};
