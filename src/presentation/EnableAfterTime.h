#pragma once
// Shows `targetObject` `delay` seconds of game time after each time its own object is shown.
// Nothing hides it again.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class EnableAfterTime : public engine::Component {
public:
  engine::Ref<engine::Object> targetObject;
  float delay = 2.0f;

  void OnEnabled() override;
  void EnableAfterDelay();

  static void Describe(engine::TypeBuilder<EnableAfterTime>& t);
};
