/*
 * Works out which cameras are enabled, in what order they draw, and the matrices that take world
 * points to the screen. Enabling and disabling keep the engine's list current, and Main and
 * EnabledByDepth read it. WorldToScreenPoint chains the view and projection matrices, then maps
 * the result into the camera's viewport.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

namespace render {

void Camera::Describe(engine::TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("depth", &Camera::depth)
      .Field("viewport", &Camera::viewport)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("clearDepthOnly", &Camera::clearDepthOnly);
}

// Listed in the engine while enabled (Engine::Listed), so a new engine starts with none.
Camera::~Camera() { OnDisabled(); }
void Camera::OnEnabled() {
  GetEngine().Listed<Camera>().Add(*this);
  listed_ = true;
}
void Camera::OnDisabled() {
  // The destructor comes here too, so the flag stops a camera that was never enabled, or is
  // already disabled, from being removed again.
  if (listed_) GetEngine().Listed<Camera>().Remove(*this);
  listed_ = false;
}

// The first tagged camera in list order wins; on equal depth the earlier one stays. Null when none
// is enabled.
Camera* Camera::Main() {
  const std::vector<Camera*>& enabled = engine::Engine::ListedInCurrent<Camera>();
  for (Camera* c : enabled)
    if (c->GetObject().CompareTag("MainCamera")) return c;
  Camera* best = nullptr;
  for (Camera* c : enabled)
    if (!best || c->depth < best->depth) best = c;
  return best;
}

std::vector<Camera*> Camera::EnabledByDepth() {
  // A copy, so sorting leaves the engine's own order alone.
  std::vector<Camera*> out = engine::Engine::ListedInCurrent<Camera>();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

glm::mat4 Camera::LookAlong(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up) {
  const glm::vec3 f = glm::normalize(forward);
  // Up cross forward, not the reverse, is what mirrors x: with up +y and forward +z, right is +x.
  // Forward must not be zero.
  glm::vec3 r = glm::cross(up, f);
  // Looking straight up or down leaves no sideways direction, so world z stands in for up.
  if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  glm::mat4 v(1.0f);
  // Rows: right, up, backwards.
  v[0][0] = r.x; v[1][0] = r.y; v[2][0] = r.z;
  v[0][1] = u.x; v[1][1] = u.y; v[2][1] = u.z;
  v[0][2] = -f.x; v[1][2] = -f.y; v[2][2] = -f.z;
  v[3][0] = -glm::dot(r, eye);
  v[3][1] = -glm::dot(u, eye);
  v[3][2] = glm::dot(f, eye);
  return v;
}

glm::mat4 Camera::ViewMatrix() const {
  const engine::Transform& t = GetTransform();
  return LookAlong(t.Position(), t.Forward(), t.Up());
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
  // These limits keep the matrix finite: near stays above 0, far beyond near, and the angle short
  // of 180 degrees.
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  const float farPlane = std::max(farClipPlane, nearPlane * 1.01f);
  return glm::perspective(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)), std::max(aspect, 1e-4f), nearPlane,
                          farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const {
  const glm::vec2 origin = glm::vec2(viewport.x, viewport.y) * size;
  const glm::vec2 extent = glm::vec2(viewport.z, viewport.w) * size;
  const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
  const glm::vec4 clip = ProjectionMatrix(extent.y > 0 ? extent.x / extent.y : 1.0f) * view;
  // A point level with the camera has w near 0; the substitute avoids dividing by zero. Behind the
  // camera w is negative and x and y come out mirrored, so check z first.
  const float w = std::abs(clip.w) < 1e-6f ? 1e-6f : clip.w;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  // With viewport (0.5, 0, 0.5, 1) on 800x600, a point dead ahead lands at (600, 300).
  return {origin + (ndc * 0.5f + 0.5f) * extent, -view.z};
}

bool Camera::CoversWindow() const {
  return !clearDepthOnly && viewport.x <= 0.0f && viewport.y <= 0.0f && viewport.x + viewport.z >= 1.0f &&
         viewport.y + viewport.w >= 1.0f;
}

} // namespace render
