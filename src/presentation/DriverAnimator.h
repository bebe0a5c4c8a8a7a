#pragma once
// Feeds the steering wheel's turn into a driver's animator: every frame the animator float
// "Steering" is −z of the wheel's local rotation (x, y, z, w), so −sin(θ/2) for a wheel turned
// by θ about its local z axis: 0 straight, about −0.707 at +90°. The vehicle is the nearest
// vehicle controller among the figure's parents. A driver sits: the animator's "sit" is set too.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace animation {
class Animator;
}
namespace vehicle {
class VehicleController;
}

class DriverAnimator : public engine::Component {
public:
  engine::Ref<vehicle::VehicleController> vehicleController;
  engine::Ref<animation::Animator> anim;

  void OnStarted() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<DriverAnimator>& t);
};
