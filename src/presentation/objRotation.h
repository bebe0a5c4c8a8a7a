#pragma once
// Spins its object by 1 degree about the world's vertical axis every frame (pick-ups, signs).
// The step is per frame, so the spin follows the frame rate.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class objRotation : public engine::Component {
public:
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<objRotation>&) {}
};
