#pragma once
// Relays trigger contacts of one tag to actions wired in the scene: Enter, Exit and Stay run
// when a collider whose object carries tagToCompare enters, leaves or stays in the trigger.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"

class TriggerEventHandler : public engine::Component {
public:
  std::string tagToCompare = "Player";
  engine::Event<> Enter;
  engine::Event<> Exit;
  engine::Event<> Stay;

  void OnTriggerEntered(physics::Collider& other) override;
  void OnTriggerStayed(physics::Collider& other) override;
  void OnTriggerLeft(physics::Collider& other) override;

  static void Describe(engine::TypeBuilder<TriggerEventHandler>& t);
};
