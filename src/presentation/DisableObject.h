#pragma once
// Hides its own object `wait` seconds of game time after each time it is shown (a hint, a
// flash): shown again by anything, it hides itself again `wait` seconds later.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class DisableObject : public engine::Component {
public:
  float wait = 3.0f;

  void OnEnabled() override;
  void DisableAfterTime();

  static void Describe(engine::TypeBuilder<DisableObject>& t);
};
