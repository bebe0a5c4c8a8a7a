/*
 * On each IK pass, gives the animator the world position and rotation of every target that is set,
 * at full weight, or takes the limb weights back to 0 when pinning is off. Targets are read anew
 * in each pass, so the limbs follow a moving vehicle.
 */
#include "presentation/IkControll.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

using animation::AvatarIKGoal;

void IkControll::OnStarted() { animator = GetComponent<animation::Animator>(); }

void IkControll::OnAnimatorIK(int) {
  // The IK pass can come before the first start (a figure made this frame): find it then.
  if (!animator) animator = GetComponent<animation::Animator>();
  animation::Animator* a = animator.Get();
  // This order must match that of `targets` below: changing one list alone would send a hand or
  // foot to another limb's point.
  const AvatarIKGoal order[] = {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot};
  // Can be true only when an animator was found, which is why the look-at reset below uses `a`
  // without a check.
  const bool standing = onlyWhileSeated && a && !a->GetBool("sit");
  // The weights are written back to 0 before leaving; a bare return would keep the limbs pinned at
  // the 1 set by an earlier pass.
  if (!ikActive || !a || standing) {
    if (a)
      for (AvatarIKGoal g : order) {
        a->Ik().SetIKPositionWeight(g, 0.0f);
        a->Ik().SetIKRotationWeight(g, 0.0f);
      }
    // Depends on `standing` alone, so a figure on its feet gives up its gaze even when `ikActive`
    // is off.
    if (standing) a->Ik().SetLookAtWeight(0.0f);
    return;
  }
  engine::Object* targets[] = {rightHandObj.Get(), leftHandObj.Get(), rightFoot.Get(), leftFoot.Get()};
  for (int i = 0; i < 4; ++i) {
    engine::Object* target = targets[i];
    if (!target) continue; // a goal without a target keeps the weights it had
    a->Ik().SetIKPositionWeight(order[i], 1.0f);
    a->Ik().SetIKRotationWeight(order[i], 1.0f);
    a->Ik().SetIKPosition(order[i], target->GetTransform().Position());
    a->Ik().SetIKRotation(order[i], target->GetTransform().Rotation());
  }
  // With no look target nothing is written, so clearing the target does not by itself release the
  // gaze.
  if (engine::Object* look = headLookAt.Get()) {
    a->Ik().SetLookAtPosition(look->GetTransform().Position());
    a->Ik().SetLookAtWeight(1.0f);
  }
}

void IkControll::Describe(engine::TypeBuilder<IkControll>& t) {
  t.Field("animator", &IkControll::animator)
      .Field("ikActive", &IkControll::ikActive)
      .Field("rightHandObj", &IkControll::rightHandObj)
      .Field("leftHandObj", &IkControll::leftHandObj)
      .Field("leftFoot", &IkControll::leftFoot)
      .Field("rightFoot", &IkControll::rightFoot)
      .Field("headLookAt", &IkControll::headLookAt)
      .Field("onlyWhileSeated", &IkControll::onlyWhileSeated);
}
