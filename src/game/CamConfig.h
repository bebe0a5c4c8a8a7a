#pragma once
// A chase-camera preset: at start, the chase camera on the main camera (or one of its parents)
// takes this follow distance and height.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace vehicle {
class ChaseCamera;
}

class CamConfig : public engine::Component {
public:
  engine::Ref<vehicle::ChaseCamera> cam;
  float tpsDistance = 6.0f;
  float tpsHeight = 2.2f;

  void OnStarted() override;

  static void Describe(engine::TypeBuilder<CamConfig>& t);
};
