/*
 * Owns the GL objects behind the sun's shadow lookups and works out the projection they are drawn
 * with. Ensure comes first, because Fit derives its texel size, and the passes their viewport,
 * from the size it stores. A frame then draws its casters after BeginPass, or fills the still map
 * after BeginStillPass and goes on from a copy of it with BeginPassFromStill. Each pass leaves its
 * framebuffer bound and the viewport at map size, so the caller restores both.
 */
#include "platform/render/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/render/Window.h"

namespace render {

ShadowMap::~ShadowMap() {
  // The GL names die with their context, so once it is gone there is nothing left to delete.
  if (!Window::ContextLive()) return;
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depth_) glDeleteTextures(1, &depth_);
  if (stillFramebuffer_) glDeleteFramebuffers(1, &stillFramebuffer_);
  if (stillDepth_) glDeleteRenderbuffers(1, &stillDepth_);
}

bool ShadowMap::Ensure(int size) {
  if (size == size_ && framebuffer_) return true;
  if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
  if (!depth_) glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  // 16 bits: millimetres over the few hundred metres the map spans, and half the bytes to fill.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  // Lookups compare against the stored depth (filtered only as comparisons: see SetSoft).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  // Forgetting the old state gets SetSoft past its early return. A new texture's default minifying
  // filter expects mipmaps, and this one has only level 0.
  soft_ = -1;
  SetSoft(false);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Size 0 marks a failure: the next Ensure tries again and BeginStillPass refuses.
  size_ = complete ? size : 0;
  return complete;
}

void ShadowMap::SetSoft(bool soft) {
  if (!depth_ || soft_ == static_cast<int>(soft)) return;
  soft_ = soft;
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, soft ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, soft ? GL_LINEAR : GL_NEAREST);
}

void ShadowMap::Fit(const glm::vec3& sunDirection, const glm::vec3& focus, float radius, float reach, float step) {
  // A nearly vertical sun would be almost parallel to the y axis and leave the view's sideways
  // axis undefined, so z serves as up there.
  const glm::vec3 up = std::abs(sunDirection.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  view_ = Camera::LookAlong(glm::vec3(0.0f), sunDirection, up);
  glm::vec3 c = glm::vec3(view_ * glm::vec4(focus, 1.0f));
  radius += step;
  texel_ = 2.0f * radius / static_cast<float>(size_ > 0 ? size_ : 1);
  // With radius 50, step 4 and size 1024, the radius grows to 54, a texel is about 0.105 and the
  // snap is 38 texels, about 4.008. A step of 0 rounds to 0 and leaves one texel.
  const float snap = std::max(texel_, std::round(step / texel_) * texel_);
  c.x = std::floor(c.x / snap) * snap;
  c.y = std::floor(c.y / snap) * snap;
  c.z = std::floor(c.z / snap) * snap;
  centre_ = c;
  radius_ = radius;
  // View space looks down -z: the focus sits at distance -c.z.
  const float nearPlane = -c.z - radius - reach;
  const float farPlane = -c.z + radius;
  // This equals twice the grown radius plus the reach.
  depthRange_ = farPlane - nearPlane;
  viewProjection_ = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, nearPlane, farPlane) * view_;
}

void ShadowMap::BeginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  // Clears obey the scissor box, so one left on would keep old depth outside it.
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
}

bool ShadowMap::BeginStillPass() {
  if (!size_) return false;
  if (stillSize_ != size_) {
    if (!stillFramebuffer_) glGenFramebuffers(1, &stillFramebuffer_);
    if (!stillDepth_) glGenRenderbuffers(1, &stillDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, stillDepth_);
    // Same format and size as the main map, which the depth blit relies on.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, size_, size_);
    glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, stillDepth_);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) return false;
    // Recorded only on success, so a failed build is retried.
    stillSize_ = size_;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, stillFramebuffer_);
  glViewport(0, 0, size_, size_);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  return true;
}

void ShadowMap::BeginPassFromStill() const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, stillFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glBlitFramebuffer(0, 0, size_, size_, 0, 0, size_, size_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
}

void ShadowMap::BindTexture(int unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  glBindTexture(GL_TEXTURE_2D, depth_);
}

} // namespace render
