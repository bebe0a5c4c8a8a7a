#pragma once
// Keeps the screen awake for the rest of the run (driving by gamepad or tilt is no activity the
// system sees), and keeps its object across scene loads. Place it once, in the first scene.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class NeverSleep : public engine::Component {
public:
  void OnCreated() override;

  static void Describe(engine::TypeBuilder<NeverSleep>&) {}
};
