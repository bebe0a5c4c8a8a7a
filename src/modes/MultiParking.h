#pragma once
// An optional zone inside a parking level: once a collider tagged `tagToCompare` has spent
// `delay` seconds in it (added up over every visit: the count is never reset), the parking
// controller shows its message and `OnPlayerPark` fires, again on every physics step after
// that while the collider stays inside.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"

class MultiParking : public engine::Component {
public:
  std::string tagToCompare = "Player";
  engine::Event<> OnPlayerPark;
  float delay = 2.0f;
  float parkTimeCount = 0.0f;

  void OnTriggerStayed(physics::Collider& other) override;

  static void Describe(engine::TypeBuilder<MultiParking>& t);
};
