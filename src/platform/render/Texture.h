#pragma once
// A picture to draw with: the full-resolution pixels and a GL texture made from them on first
// use, halved as many times as the master texture limit says (rebuilt when the limit changes).
// A texture that can make its pixels again (painted in code, read from a file) lets its copy in
// memory go once the GL texture has it and makes them again when they are needed: for a new
// limit, a new context, or someone reading Source(). Textures are shared (std::shared_ptr)
// between the materials that use them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/Bitmap.h"

namespace render {

class Texture {
public:
  Texture(std::string name, Bitmap pixels);
  // Pixels that `paint` makes (the same each time): `pixels` when they are already at hand,
  // else painted on first use. Only the GL texture keeps them between uses.
  Texture(std::string name, std::function<Bitmap()> paint, Bitmap pixels = {});
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  const std::string& Name() const { return name_; }
  // Size of the source picture.
  glm::ivec2 SourceSize() const { return size_; }
  // Size drawn under the current master texture limit.
  glm::ivec2 Size() const;
  // The full-resolution pixels (painted again if they were let go; kept from then on).
  const Bitmap& Source() const;
  // Whether the pixels are in memory now (a painted texture lets them go after its upload).
  bool HoldsPixels() const { return !source_.Empty(); }
  // Replaces the pixels, which are kept from then on (the GL texture is rebuilt on next use).
  void SetPixels(Bitmap pixels);

  // Smooth (mipmapped) or blocky sampling; wrap-around or clamped edges.
  bool smooth = true;
  bool repeat = true;
  // Smooth sampling blends the two nearest mip levels (trilinear); off, it reads the nearest
  // level only: half the texel reads, for large surfaces a software rasteriser fills often.
  bool blendMipLevels = true;
  // Opaque pictures only: kept block-compressed by the GL where it can sample such blocks (an
  // eighth of the memory, some colour detail lost inside each 4x4 block; alpha is dropped).
  bool compress = false;
  // Whether the master texture limit applies (not to text: glyphs halved are unreadable).
  bool followsTextureLimit = true;

  // A picture's block-compressed levels made ahead, on a thread other than the one that draws
  // (the city's painting thread): what an upload of a `compress` texture would make from those
  // pixels, for every texture limit, so the upload only hands them over.
  struct Blocks {
    glm::ivec2 size{0}; // of the picture they were made from
    std::vector<std::vector<std::uint8_t>> levels; // full size first, rows from the bottom
  };
  // Empty for a picture white wherever it shows (that goes up as its alpha, not compressed).
  // `smooth`: the whole chain of smaller levels, else the full size alone.
  static Blocks CompressAhead(const Bitmap& pixels, bool smooth);
  // The next upload uses them instead of compressing, when they fit (same picture size, this
  // texture's `compress` and `smooth`, a limit they hold); they are let go after it.
  void UseBlocks(Blocks blocks) { ahead_ = std::move(blocks); }

  // Binds to texture unit `unit`, making or rebuilding the GL texture first. Needs a current
  // context.
  void Bind(int unit) const;
  // The GL name (0 before the first Bind).
  unsigned GlName() const { return gl_; }

private:
  void Upload() const;
  void Adopt(Bitmap pixels) const;

  std::string name_;
  std::function<Bitmap()> paint_; // empty: the pixels are kept
  mutable Bitmap source_;
  mutable glm::ivec2 size_{1, 1};
  mutable bool keepPixels_ = false; // someone read them: kept
  std::uint32_t pixelsVersion_ = 0;
  mutable unsigned gl_ = 0;
  mutable std::uint32_t glGeneration_ = 0;
  mutable std::uint32_t glPixelsVersion_ = 0;
  mutable std::uint32_t glLimitVersion_ = 0;
  mutable Blocks ahead_;
};

} // namespace render
