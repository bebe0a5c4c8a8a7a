#pragma once
// The joint map a look uses: which object of the figure is which joint, and where each joint
// sits in its parent's frame (its rest pose). A figure standing in its rest pose stands upright
// facing +z with the arms hanging down; every joint's rest rotation is the identity, so a
// pose's rotation of a joint is a rotation in the parent joint's frame.
//
// The proportions come from a few body measures, so a tall broad look and a short slight one
// share every pose:
//
//   {"type": "Avatar", "height": 1.66, "shoulderWidth": 0.34, "hipWidth": 0.22}

#include <array>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/animation/HumanJoint.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace animation {

class Avatar : public engine::Component {
public:
  // Standing height in metres (crown of the head above the soles).
  float height = 1.75f;
  // Between the shoulder joints, and between the hip joints.
  float shoulderWidth = 0.38f;
  float hipWidth = 0.20f;
  // Girth of the limbs and body relative to an average build (the looks read it).
  float build = 1.0f;
  // Optional prefix of the joint objects' names ("" gives "Hips", "Spine", ...).
  std::string jointPrefix;

  // Object name of a joint in a figure using this avatar.
  std::string JointObjectName(HumanJoint j) const;
  // Rest position of the joint in its parent joint's frame (the hips: in the figure's frame,
  // with the figure's origin between the soles).
  glm::vec3 RestPosition(HumanJoint j) const;
  glm::quat RestRotation(HumanJoint j) const;
  // Length of the bone from the joint to its child along the limb (upper arm: shoulder to
  // elbow); 0 for joints at the end of a chain.
  float BoneLength(HumanJoint j) const;
  float HipsHeight() const;

  // A plain average adult, for figures with no avatar of their own.
  static const Avatar& Default();

  static void Describe(engine::TypeBuilder<Avatar>& t);

private:
  float Scale() const { return height / 1.75f; }
};

} // namespace animation
