#pragma once
// A perspective camera at its object's transform, looking along the object's forward (+z)
// with its up (+y). Every enabled camera draws, in order of `depth` (lowest first) into its
// viewport (fractions of the window: x, y, width, height from the bottom-left); a camera that
// fills the window and clears it hides every camera drawn before it, so those are skipped.
// That is how an extra camera (the cinematic "Animation" camera) takes over the picture while
// it is enabled, and hands it back when disabled.
//
// The main camera is the enabled camera on an object tagged "MainCamera", else the enabled
// camera with the lowest depth. The vehicle package's chase camera moves this camera's object.

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

class Camera : public engine::Component {
public:
  float fieldOfView = 60.0f; // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  float depth = 0.0f;
  glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
  glm::vec4 backgroundColor{0.53f, 0.70f, 0.88f, 1.0f};
  // Keep what earlier cameras drew and clear depth only (an overlay camera).
  bool clearDepthOnly = false;

  ~Camera() override;
  void OnEnabled() override;
  void OnDisabled() override;

  static Camera* Main();
  // Enabled cameras, lowest depth first (ties: in the order they were enabled).
  static std::vector<Camera*> EnabledByDepth();

  // World to camera (camera space: x right, y up, looking down -z as GL expects).
  glm::mat4 ViewMatrix() const;
  glm::mat4 ProjectionMatrix(float aspect) const;
  // A window point (pixels, origin bottom-left) of a world point on a window `size` pixels
  // big; z is the distance in front of the camera (negative: behind it).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 size) const;
  // True when the camera covers the whole window and clears it.
  bool CoversWindow() const;

  // The view of an eye at `eye` looking along `forward`: the one convention the renderer uses
  // for cameras and the sun alike (it mirrors x, so front faces wind clockwise on screen).
  static glm::mat4 LookAlong(const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up);

  static void Describe(engine::TypeBuilder<Camera>& t);

private:
  bool listed_ = false; // in the engine's list of enabled cameras
};

} // namespace render
