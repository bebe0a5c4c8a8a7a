#pragma once
// Shows an effect object (and plays "SpawnFX") when a collider with the given tag enters.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}

class WheelTrigger : public engine::Component {
public:
  engine::Ref<engine::Object> spawnFx;
  std::string tagToCompare;

  void OnTriggerEntered(physics::Collider& other) override;

  static void Describe(engine::TypeBuilder<WheelTrigger>& t);
};
