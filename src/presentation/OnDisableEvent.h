#pragma once
// Runs the calls bound to `eventDisable` (in order) each time its object is hidden.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"

class OnDisableEvent : public engine::Component {
public:
  engine::Event<> eventDisable;

  void OnDisabled() override;

  static void Describe(engine::TypeBuilder<OnDisableEvent>& t);
};
