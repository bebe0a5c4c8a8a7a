/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain. World setters convert into the parent's space and store the
 * local result, so moving a parent carries its children along without touching them. Changes to
 * the local values take a new stamp through Changed, and Version combines the stamps along the
 * chain so that a user can notice a moved ancestor.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Object.h"

namespace engine {
namespace {

// Gives a value from 0 up to but not including 360: fmod keeps the sign, so -30 becomes 330, while
// 725 becomes 5.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0) d += 360.0f;
  // fmod can leave 360 through rounding of tiny negatives.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

} // namespace

Transform* Transform::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<std::size_t>(index)];
}

// Direct children are tried before deeper ones, which are searched depth first. Each part of a
// path may match at any depth: \"Arm/Hand\" takes the first Arm found and looks for Hand below
// that one only.
Transform* Transform::Find(const std::string& nameOrPath) const {
  const auto slash = nameOrPath.find('/');
  if (slash != std::string::npos) {
    Transform* first = Find(nameOrPath.substr(0, slash));
    return first ? first->Find(nameOrPath.substr(slash + 1)) : nullptr;
  }
  for (Transform* child : children_)
    if (child->owner_.Name() == nameOrPath) return child;
  for (Transform* child : children_)
    if (Transform* found = child->Find(nameOrPath)) return found;
  return nullptr;
}

Transform* Transform::Root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as a child of itself, which SetParent relies on to refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return; // would make a cycle
  // World values and the active state must be read before the links change, because they depend on
  // the old parent.
  const glm::vec3 worldPos = Position();
  const glm::quat worldRot = Rotation();
  const glm::vec3 worldScale = LossyScale();
  const bool wasActive = owner_.ActiveInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    const glm::vec3 parentScale = parent_ ? parent_->LossyScale() : glm::vec3(1.0f);
    localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-12f));
  }
  // Stamped even when the local values are kept, since a new parent alone can change the world
  // pose.
  Changed();
  owner_.HierarchyChanged(wasActive);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  Changed();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalizing stops rounding errors from building up over repeated turns.
  localRotation_ = glm::normalize(q);
  Changed();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  Changed();
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

glm::mat4 Transform::LocalToWorld() const {
  // Scale applies first, then rotation, then translation; the parent's matrix goes on the left
  // because it applies last.
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->LocalToWorld() * local : local;
}

// Needs an invertible matrix, so no scale here or further up the chain may be 0.
glm::mat4 Transform::WorldToLocal() const { return glm::inverse(LocalToWorld()); }

glm::vec3 Transform::Position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

glm::quat Transform::Rotation() const {
  return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetPosition(const glm::vec3& p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
  Changed();
}

// The order does not matter, as a transform's own rotation has no effect on its position.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

// Multiplies scales axis by axis and leaves rotations out, so under a rotated, unevenly scaled
// parent it only approximates the real stretch.
glm::vec3 Transform::LossyScale() const {
  return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

void Transform::Translate(const glm::vec3& delta, Space space) {
  // Only rotation is applied to a Self move, so its length is in world units whatever the scale.
  SetPosition(Position() + (space == Space::Self ? Rotation() * delta : delta));
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space space) {
  // A zero axis cannot be normalized and would give NaN.
  if (glm::length(axis) < 1e-12f) return;
  const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * Rotation());
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat turn = FromEuler(eulerDegrees);
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * turn);
  else
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 forward = target - Position();
  // A target at the object's own position gives no direction, so the rotation stays.
  if (glm::length(forward) < 1e-6f) return;
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  // With up and forward both +Y, right becomes -X and newUp +Z.
  if (glm::length(right) < 1e-6f) right = glm::cross(glm::vec3(0, 0, 1), forward); // looking straight up/down
  right = glm::normalize(right);
  const glm::vec3 newUp = glm::cross(forward, right);
  SetRotation(glm::quat_cast(glm::mat3(right, newUp, forward)));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(WorldToLocal() * glm::vec4(world, 1.0f));
}

// Directions ignore position and scale, so their length is kept.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(Rotation()) * world;
}

namespace {
// One counter for all transforms: every change takes a new, larger stamp.
std::uint64_t g_changeStamp = 0;
} // namespace

// Taking the largest stamp on the chain avoids marking descendants: with 7 here and 4 on the
// parent it gives 7, and moving the parent to stamp 8 makes it 8.
std::uint64_t Transform::Version() const {
  std::uint64_t v = version_;
  for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->version_);
  return v;
}

void Transform::Changed() { version_ = ++g_changeStamp; }

glm::quat Transform::FromEuler(const glm::vec3& d) {
  const glm::quat qx = glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
  // Turns about z first, then x, then y; ToEuler depends on this order.
  return qy * qx * qz;
}

// Gives angles for the same rotation, not always those put in: x comes from asin, so (100, 0, 0)
// reads back as (80, 180, 180).
glm::vec3 Transform::ToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q)); // m[column][row]
  const float r12 = m[2][1];
  // Rounding can push the value just past 1, where asin gives NaN.
  const float x = std::asin(std::clamp(-r12, -1.0f, 1.0f));
  float y, z;
  // The limit is reached at about 89.2 degrees of pitch, where both atan2 arguments get close to
  // 0.
  if (std::abs(r12) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else { // gimbal lock: put all yaw into y
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

} // namespace engine
