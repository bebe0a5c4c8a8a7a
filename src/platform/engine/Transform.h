#pragma once
// Position, rotation and scale of an object relative to its parent, and the hierarchy itself.
// Rotations are quaternions; Euler angles are in degrees, applied in the order z, x, y
// (roll, then pitch, then yaw) about the parent's axes, with +y up and +z forward.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Object;

enum class Space { Self, World };

class Transform {
public:
  explicit Transform(Object& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Object& GetObject() const { return owner_; }
  Transform* Parent() const { return parent_; }
  const std::vector<Transform*>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* Child(int index) const;
  // Depth-first search of the descendants by object name ("a/b" walks a path).
  Transform* Find(const std::string& nameOrPath) const;
  Transform* Root();
  bool IsChildOf(const Transform& ancestor) const;
  // Re-parents; with keepWorld the world pose stays where it is. Null makes it a root.
  void SetParent(Transform* parent, bool keepWorld = true);
  int SiblingIndex() const;

  glm::vec3 LocalPosition() const { return localPosition_; }
  glm::quat LocalRotation() const { return localRotation_; }
  glm::vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  glm::vec3 LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;

  void Translate(const glm::vec3& delta, Space space = Space::Self);
  // Rotates by `degrees` about `axis` (in the object's own axes, or the world's).
  void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  // Turns so that forward (+z) points at `target`, keeping `up` as close as possible.
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  glm::mat4 LocalToWorld() const;
  glm::mat4 WorldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  // Grows on every change of this transform or an ancestor's (renderer and physics compare it
  // with the value they last saw to know when to re-read a pose): the newest change stamp up
  // the chain, so a re-parent or a move anywhere above always shows.
  std::uint64_t Version() const;

  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);

private:
  friend class Engine;
  friend class SceneLoader;
  friend struct SceneReader;

  void Changed();
  void DetachFromParent();

  Object& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint64_t version_ = 0;
};

} // namespace engine
