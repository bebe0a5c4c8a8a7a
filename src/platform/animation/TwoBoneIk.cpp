#include "platform/animation/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/geometric.hpp>

#include "platform/engine/Transform.h"

namespace animation {

namespace {
constexpr float kTiny = 1e-6f;

// Any unit vector at right angles to the unit vector `v`.
glm::vec3 Perpendicular(const glm::vec3& v) {
  const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}
} // namespace

glm::quat TwoBoneIk::RotationBetween(const glm::vec3& from, const glm::vec3& to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < kTiny || lt < kTiny) return glm::quat(1, 0, 0, 0);
  const glm::vec3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d > 1.0f - 1e-7f) return glm::quat(1, 0, 0, 0);
  if (d < -1.0f + 1e-7f) return glm::angleAxis(glm::pi<float>(), Perpendicular(a));
  const glm::vec3 axis = glm::cross(a, b);
  // Half-way quaternion: (1 + d, axis) normalised is the rotation by acos(d) about axis.
  return glm::normalize(glm::quat(1.0f + d, axis.x, axis.y, axis.z));
}

void TwoBoneIk::Solve(engine::Transform& upper, engine::Transform& lower, const engine::Transform& end,
                      const glm::vec3& goal, const glm::vec3& pole, float weight) {
  weight = std::clamp(weight, 0.0f, 1.0f);
  if (weight <= 0.0f) return;
  const glm::vec3 a = upper.Position();
  const glm::vec3 b = lower.Position();
  const glm::vec3 c = end.Position();
  const float l1 = glm::length(b - a);
  const float l2 = glm::length(c - b);
  const glm::vec3 toGoal = goal - a;
  const float d = glm::length(toGoal);
  if (l1 < kTiny || l2 < kTiny || d < kTiny) return;
  const glm::vec3 u = toGoal / d;
  // Reachable distances only: straight when too far, folded as far as it goes when too near.
  const float reach = std::clamp(d, std::abs(l1 - l2) + 1e-4f, l1 + l2);
  const float cosA = std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2.0f * l1 * reach), -1.0f, 1.0f);
  const float sinA = std::sqrt(std::max(0.0f, 1.0f - cosA * cosA));
  // The bend goes towards the pole; without one that says anything, the way it bends now.
  glm::vec3 bend = pole - u * glm::dot(pole, u);
  if (glm::length(bend) < 1e-4f) bend = (b - a) - u * glm::dot(b - a, u);
  bend = glm::length(bend) < 1e-4f ? Perpendicular(u) : glm::normalize(bend);
  const glm::vec3 elbow = a + u * (l1 * cosA) + bend * (l1 * sinA);
  const glm::vec3 reached = a + u * reach;

  const glm::quat upperPose = upper.LocalRotation();
  const glm::quat lowerPose = lower.LocalRotation();
  upper.SetRotation(RotationBetween(b - a, elbow - a) * upper.Rotation());
  const glm::vec3 b2 = lower.Position();
  lower.SetRotation(RotationBetween(end.Position() - b2, reached - b2) * lower.Rotation());
  if (weight < 1.0f) {
    upper.SetLocalRotation(glm::slerp(upperPose, upper.LocalRotation(), weight));
    lower.SetLocalRotation(glm::slerp(lowerPose, lower.LocalRotation(), weight));
  }
}

} // namespace animation
