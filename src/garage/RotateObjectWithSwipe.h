#pragma once
// Turns a node with one finger swiping sideways, every physics step: the turn rate follows the
// finger's movement and holds while the finger rests; lifting it or a second finger stops it.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class RotateObjectWithSwipe : public engine::Component {
public:
  engine::Ref<engine::Object> ObjectToRotate;
  float horizontalSpeed = 1;
  // Degrees turned per physics step.
  float h = 0;

  static void Describe(engine::TypeBuilder<RotateObjectWithSwipe>& t) {
    t.Field("ObjectToRotate", &RotateObjectWithSwipe::ObjectToRotate)
        .Field("horizontalSpeed", &RotateObjectWithSwipe::horizontalSpeed);
  }

  void OnPhysicsStep() override;
};
