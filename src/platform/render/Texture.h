#pragma once
// A picture to draw with: the full-resolution pixels kept in memory and a GL texture made from
// them on first use, halved as many times as the master texture limit says (rebuilt when the
// limit changes). Textures are shared (std::shared_ptr) between the materials that use them.

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Bitmap.h"

namespace render {

class Texture {
public:
  Texture(std::string name, Bitmap pixels);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& Name() const { return name_; }
  // Size of the source picture.
  glm::ivec2 SourceSize() const { return {source_.Width(), source_.Height()}; }
  // Size drawn under the current master texture limit.
  glm::ivec2 Size() const;
  const Bitmap& Source() const { return source_; }
  // Replaces the pixels (the GL texture is rebuilt on next use).
  void SetPixels(Bitmap pixels);

  // Smooth (mipmapped) or blocky sampling; wrap-around or clamped edges.
  bool smooth = true;
  bool repeat = true;
  // Smooth sampling blends the two nearest mip levels (trilinear); off, it reads the nearest
  // level only: half the texel reads, for large surfaces a software rasteriser fills often.
  bool blendMipLevels = true;
  // Whether the master texture limit applies (not to text: glyphs halved are unreadable).
  bool followsTextureLimit = true;

  // Binds to texture unit `unit`, making or rebuilding the GL texture first. Needs a current
  // context.
  void Bind(int unit) const;
  // The GL name (0 before the first Bind).
  unsigned GlName() const { return gl_; }

private:
  void Upload() const;

  std::string name_;
  Bitmap source_;
  std::uint32_t pixelsVersion_ = 0;
  mutable unsigned gl_ = 0;
  mutable std::uint32_t glGeneration_ = 0;
  mutable std::uint32_t glPixelsVersion_ = 0;
  mutable std::uint32_t glLimitVersion_ = 0;
};

} // namespace render
