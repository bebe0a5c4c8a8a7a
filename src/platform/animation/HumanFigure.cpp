/*
 * Owns the joint objects of one figure and lays them out from an avatar. Build() finds or makes
 * the objects, parents first, then hands over to Rest(), which sets the rest pose; Rest() in turn
 * calls Build() while joints are missing. Joint() is how the look and the inverse kinematics reach
 * the skeleton.
 */
#include "platform/animation/HumanFigure.h"

#include <string>

#include "platform/animation/Avatar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace animation {

void HumanFigure::OnCreated() {
  // Rest() may have built the skeleton already, in which case its layout stays.
  if (!Built()) Build(CurrentAvatar());
}

const Avatar& HumanFigure::CurrentAvatar() const {
  const Avatar* a = avatar_.Get();
  return a ? *a : Avatar::Default();
}

bool HumanFigure::Built() const {
  for (const auto& j : joints_)
    if (!j) return false;
  return true;
}

engine::Transform* HumanFigure::Joint(HumanJoint j) const {
  const std::size_t i = Index(j);
  if (i >= kHumanJointCount) return nullptr;
  engine::Object* o = joints_[i].Get();
  return o ? &o->GetTransform() : nullptr;
}

void HumanFigure::Build(const Avatar& avatar) {
  engine::Transform& root = GetTransform();
  for (HumanJoint j : AllJoints()) {
    const std::string name = avatar.JointObjectName(j);
    const auto parent = ParentJoint(j);
    // AllJoints() lists parents first, so the parent's slot is filled by the time its child needs
    // it.
    engine::Transform* under = parent ? Joint(*parent) : &root;
    if (!under) under = &root;
    // A joint already in the hierarchy (a copy of a built figure, scene data) is kept.
    engine::Transform* found = under->Find(name);
    engine::Object* joint = found ? &found->GetObject() : nullptr;
    if (!joint) {
      joint = GetEngine().CreateObject(name, GetObject().GetScene());
      joint->GetTransform().SetParent(under, false);
    }
    joints_[Index(j)] = joint;
  }
  Rest(avatar);
}

void HumanFigure::Rest(const Avatar& avatar) {
  // The address is kept after the call, so do not pass a temporary avatar.
  avatar_ = &avatar;
  if (!Built()) {
    // Build() fills every slot and calls Rest() again, which then gets past this check and sets
    // the pose.
    Build(avatar);
    return;
  }
  for (HumanJoint j : AllJoints()) {
    engine::Transform* t = Joint(j);
    // No null check is needed, as Built() has just found every joint.
    t->SetLocalPosition(avatar.RestPosition(j));
    t->SetLocalRotation(avatar.RestRotation(j));
  }
}

void HumanFigure::Describe(engine::TypeBuilder<HumanFigure>&) {}

} // namespace animation
