#pragma once
// A prop that shatters when the player's car drives into its trigger, with a wooden crash.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace effects {
class MeshExplosion;
}

class ExplodeNow : public engine::Component {
public:
  // The scene's mesh-explosion component (the first one found at start).
  engine::Ref<effects::MeshExplosion> shatterTool;

  void OnStarted() override;
  void OnTriggerEntered(physics::Collider& other) override;

  static void Describe(engine::TypeBuilder<ExplodeNow>& t);
};
