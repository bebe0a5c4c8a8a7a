#pragma once
// The sun's depth map for hard shadows: a square depth texture drawn from the sun with an
// orthographic projection that covers a sphere round the camera's view, moved in whole steps
// (at least a texel) so shadow edges stay still while the camera moves. A second map of the
// same size keeps what the still casters drew, so a frame whose fit has not moved only copies
// it back and draws the moving casters over it (see Renderer).

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace render {

class ShadowMap {
public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes (or remakes at a new size) the depth texture and its framebuffer.
  bool Ensure(int size);
  // Soft: lookups blend the four nearest texels' comparisons (softer edges, four times the
  // reads); otherwise the nearest texel decides (hard edges).
  void SetSoft(bool soft);
  int Size() const { return size_; }

  // Points the sun at the sphere (`focus`, `radius`): sets LightViewProjection() and the
  // world size of one texel. Casters up to `reach` metres beyond the sphere towards the sun
  // still land in the map. The focus moves in steps of `step` metres (rounded to whole
  // texels; the sphere grows by a step so it still covers the focus).
  void Fit(const glm::vec3& sunDirection, const glm::vec3& focus, float radius, float reach, float step = 0.0f);
  const glm::mat4& LightViewProjection() const { return viewProjection_; }
  const glm::mat4& LightView() const { return view_; }
  float TexelWorldSize() const { return texel_; }
  float DepthRange() const { return depthRange_; }
  // The box the map covers, in the light's view space (x, y and the near/far distances).
  glm::vec3 BoxCentre() const { return centre_; }
  float BoxRadius() const { return radius_; }

  // Binds the framebuffer, sets the viewport and clears depth.
  void BeginPass() const;
  // The same for the map of still casters (made on first use); false when it cannot be made.
  bool BeginStillPass();
  // Binds the framebuffer with the still casters' depth copied in (nothing cleared).
  void BeginPassFromStill() const;
  void BindTexture(int unit) const;

private:
  unsigned framebuffer_ = 0;
  unsigned depth_ = 0;
  unsigned stillFramebuffer_ = 0;
  unsigned stillDepth_ = 0; // a renderbuffer: only ever copied from
  int stillSize_ = 0;
  int size_ = 0;
  int soft_ = -1; // unknown until set
  glm::mat4 view_{1.0f};
  glm::mat4 viewProjection_{1.0f};
  glm::vec3 centre_{0.0f};
  float radius_ = 1.0f;
  float texel_ = 0.0f;
  float depthRange_ = 1.0f;
};

} // namespace render
