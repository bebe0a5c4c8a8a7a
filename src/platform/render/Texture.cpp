#include "platform/render/Texture.h"

#include <algorithm>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/common.hpp>

#include "platform/render/QualitySettings.h"
#include "platform/render/Window.h"

namespace render {

Texture::Texture(std::string name, Bitmap pixels) : name_(std::move(name)), source_(std::move(pixels)) {
  if (source_.Empty()) source_ = Bitmap(1, 1);
}

Texture::~Texture() {
  if (gl_ && Window::ContextLive() && glGeneration_ == Window::ContextGeneration()) glDeleteTextures(1, &gl_);
}

glm::ivec2 Texture::Size() const {
  glm::ivec2 s = SourceSize();
  if (!followsTextureLimit) return s;
  for (int i = 0; i < QualitySettings::MasterTextureLimit(); ++i) s = glm::max(s / 2, glm::ivec2(1));
  return s;
}

void Texture::SetPixels(Bitmap pixels) {
  source_ = pixels.Empty() ? Bitmap(1, 1) : std::move(pixels);
  ++pixelsVersion_;
}

void Texture::Upload() const {
  if (glGeneration_ != Window::ContextGeneration()) gl_ = 0; // made under a context now gone
  if (!gl_) glGenTextures(1, &gl_);
  glGeneration_ = Window::ContextGeneration();
  glPixelsVersion_ = pixelsVersion_;
  glLimitVersion_ = QualitySettings::TextureLimitVersion();
  // GL counts rows from the bottom: hand them over flipped so texture v runs up the picture.
  Bitmap level = source_.Reduced(followsTextureLimit ? QualitySettings::MasterTextureLimit() : 0);
  level.FlipRows();
  glBindTexture(GL_TEXTURE_2D, gl_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, level.Width(), level.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               level.Pixels().data());
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (smooth) {
    // The smaller levels are halved here rather than by glGenerateMipmap: a software rasteriser
    // makes them with a draw per level and waits for it, ~4 ms a texture whatever its size,
    // which is most of what a scene's first frame spends on its pictures.
    int levels = 1;
    while (level.Width() > 1 || level.Height() > 1) {
      level = level.Halved();
      glTexImage2D(GL_TEXTURE_2D, levels++, GL_RGBA8, level.Width(), level.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.Pixels().data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, blendMipLevels ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
}

void Texture::Bind(int unit) const {
  glActiveTexture(GL_TEXTURE0 + unit);
  if (!gl_ || glGeneration_ != Window::ContextGeneration() || glPixelsVersion_ != pixelsVersion_ ||
      glLimitVersion_ != QualitySettings::TextureLimitVersion())
    Upload();
  else
    glBindTexture(GL_TEXTURE_2D, gl_);
}

} // namespace render
