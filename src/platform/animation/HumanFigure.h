#pragma once
// The jointed skeleton of a humanoid figure: one object per joint (HumanJoint), nested as the
// body is (hips > spine > chest > neck > head, chest > arms, hips > legs), under the figure's
// own object. Joints the figure's hierarchy already holds (a copied figure, a figure laid out
// in scene data) are found by name; missing ones are made. Each joint's local frame is its
// rest position in the parent joint's frame and a rotation the animator (and any inverse
// kinematics after it) sets every frame; nothing here assumes which axis a limb points along.
//
// The figure's origin is the point between the soles; it faces +z, +x to its right.

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/HumanJoint.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
class Transform;
} // namespace engine

namespace animation {

class Avatar;

class HumanFigure : public engine::Component {
public:
  void OnCreated() override;

  // The joint's transform; null before the figure is created.
  engine::Transform* Joint(HumanJoint j) const;
  // Re-lays the joints to `avatar`'s proportions (rest positions, rest rotations). Joints are
  // found or made under the avatar's names.
  void Rest(const Avatar& avatar);
  const Avatar& CurrentAvatar() const;
  // Every joint made or found (false before creation).
  bool Built() const;

  static void Describe(engine::TypeBuilder<HumanFigure>& t);

private:
  void Build(const Avatar& avatar);

  std::array<engine::Ref<engine::Object>, kHumanJointCount> joints_{};
  engine::Ref<const Avatar> avatar_;
};

} // namespace animation
