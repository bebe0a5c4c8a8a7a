#pragma once
// Pins a seated figure's hands, feet and gaze to points placed in the vehicle (hands on the
// steering wheel, feet on the pedals, the head towards a look point ahead), through its
// animator's inverse kinematics, at every IK pass of the animator. With `ikActive` off (or no
// animator) the four limbs go back to the plain animation; the look-at is left as it was.
//
// A target's world rotation is the rotation its hand or foot takes (see animation::HumanIk).
//
// `onlyWhileSeated` is for a figure that also walks (the taxi passenger): its targets are then
// pinned only while the animator's "sit" is set; standing or walking, limbs and head follow the
// plain animation (all weights 0, the look-at too).

#include "platform/animation/IkPassListener.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace animation {
class Animator;
}
namespace engine {
class Transform;
}

class IkControll : public engine::Component, public animation::IkPassListener {
public:
  engine::Ref<animation::Animator> animator;
  bool ikActive = false;
  engine::Ref<engine::Object> rightHandObj;
  engine::Ref<engine::Object> leftHandObj;
  engine::Ref<engine::Object> leftFoot;
  engine::Ref<engine::Object> rightFoot;
  engine::Ref<engine::Object> headLookAt;
  bool onlyWhileSeated = false;

  void OnStarted() override;
  void OnAnimatorIK(int layer) override;

  static void Describe(engine::TypeBuilder<IkControll>& t);
};
