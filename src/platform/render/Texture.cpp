#include "platform/render/Texture.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <GL/gl.h>
#include <GL/glext.h>
#include <glm/common.hpp>

#include "platform/engine/Time.h"
#include "platform/render/BlockCompressor.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Window.h"

namespace render {

namespace {

// Seconds a frame may spend making pictures again for a new texture limit.
constexpr double kLimitUploadBudget = 0.008;

// What the current context offers textures: making a texture's storage once for all its levels
// (glTexStorage2D, core since 4.2 and in GLES 3.0; the driver then allocates the whole chain
// once instead of guessing from the first level and copying on the first draw), and sampling
// block-compressed pictures (S3TC).
struct Capabilities {
  bool storage = false;
  bool blocks = false;
};

const Capabilities& ContextCapabilities() {
  // Per thread: a helper thread draws with a context of its own (see WarmWorker).
  thread_local std::uint32_t askedIn = 0;
  thread_local Capabilities has;
  if (askedIn == Window::ContextGeneration()) return has;
  askedIn = Window::ContextGeneration();
  GLint major = 0, minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  has = Capabilities{};
  has.storage = major > 4 || (major == 4 && minor >= 2);
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* ext = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (!ext) continue;
    if (std::strcmp(ext, "GL_ARB_texture_storage") == 0) has.storage = true;
    if (std::strcmp(ext, "GL_EXT_texture_compression_s3tc") == 0) has.blocks = true;
  }
  return has;
}

// Whether every texel is white (interface shapes: white, their coverage in alpha). Such a
// picture goes up as its alpha alone, read back as white with that alpha: a quarter of the memory.
bool WhiteOnly(const Bitmap& b) {
  const std::vector<std::uint8_t>& p = b.Pixels();
  for (std::size_t i = 0; i + 3 < p.size(); i += 4)
    if ((p[i] & p[i + 1] & p[i + 2]) != 255) return false;
  return true;
}

// The alpha channel of `b`, one byte a texel.
std::vector<std::uint8_t> AlphaOf(const Bitmap& b) {
  const std::vector<std::uint8_t>& p = b.Pixels();
  std::vector<std::uint8_t> alpha(p.size() / 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) alpha[i] = p[i * 4 + 3];
  return alpha;
}

int LevelCount(glm::ivec2 size) {
  int levels = 1;
  while (size.x > 1 || size.y > 1) {
    size = glm::max(size / 2, glm::ivec2(1));
    ++levels;
  }
  return levels;
}

} // namespace

Texture::Texture(std::string name, Bitmap pixels) : name_(std::move(name)) { Adopt(std::move(pixels)); }

Texture::Texture(std::string name, std::function<Bitmap()> paint, Bitmap pixels)
    : name_(std::move(name)), paint_(std::move(paint)) {
  if (!pixels.Empty() || !paint_) Adopt(std::move(pixels));
  else size_ = {0, 0}; // known once painted
}

void Texture::Adopt(Bitmap pixels) const {
  source_ = pixels.Empty() ? Bitmap(1, 1) : std::move(pixels);
  size_ = {source_.Width(), source_.Height()};
}

const Bitmap& Texture::Source() const {
  if (source_.Empty()) Adopt(paint_ ? paint_() : Bitmap());
  keepPixels_ = true;
  return source_;
}

Texture::~Texture() {
  if (gl_ && Window::ContextLive() && glGeneration_ == Window::ContextGeneration()) glDeleteTextures(1, &gl_);
}

glm::ivec2 Texture::Size() const {
  if (size_.x == 0) Adopt(paint_()); // not painted yet
  glm::ivec2 s = SourceSize();
  if (!followsTextureLimit) return s;
  for (int i = 0; i < QualitySettings::MasterTextureLimit(); ++i) s = glm::max(s / 2, glm::ivec2(1));
  return s;
}

void Texture::SetPixels(Bitmap pixels) {
  ahead_ = Blocks{};
  Adopt(std::move(pixels));
  paint_ = nullptr;
  ++pixelsVersion_;
}

Texture::Blocks Texture::CompressAhead(const Bitmap& pixels, bool smooth) {
  Blocks made;
  if (pixels.Empty() || WhiteOnly(pixels)) return made;
  made.size = {pixels.Width(), pixels.Height()};
  Bitmap level = pixels;
  level.FlipRows();
  const int levels = smooth ? LevelCount(made.size) : 1;
  for (int i = 0; i < levels; ++i) {
    if (i > 0) level = level.Halved();
    made.levels.push_back(BlockCompressor::Compress(level));
  }
  return made;
}

void Texture::Upload() const {
  const Capabilities& can = ContextCapabilities();
  const bool storage = can.storage;
  if (glGeneration_ != Window::ContextGeneration()) gl_ = 0; // made under a context now gone
  // Storage made for all levels at once cannot be made again: a new size wants a new texture.
  if (gl_ && storage) glDeleteTextures(1, &gl_), gl_ = 0;
  if (!gl_) glGenTextures(1, &gl_);
  glGeneration_ = Window::ContextGeneration();
  glPixelsVersion_ = pixelsVersion_;
  glLimitVersion_ = QualitySettings::TextureLimitVersion();
  const int limit = followsTextureLimit ? QualitySettings::MasterTextureLimit() : 0;
  // Blocks made ahead fit when they hold this limit's chain: the picture halved `limit` times
  // and then flipped is the flipped picture halved as often only while its height stays even.
  const Blocks ahead = std::move(ahead_);
  ahead_ = Blocks{};
  const bool useAhead = compress && can.blocks && ahead.size == size_ && limit < static_cast<int>(ahead.levels.size()) &&
                        (size_.y & ((1 << limit) - 1)) == 0 &&
                        (!smooth || static_cast<int>(ahead.levels.size()) == LevelCount(size_));
  Bitmap level; // the texels of the level being handed over (unused with blocks made ahead)
  glm::ivec2 dims = glm::max(glm::ivec2(size_.x >> limit, size_.y >> limit), glm::ivec2(1));
  if (!useAhead) {
    if (source_.Empty()) Adopt(paint_ ? paint_() : Bitmap());
    // GL counts rows from the bottom: hand them over flipped so texture v runs up the picture.
    level = source_.Reduced(limit);
    level.FlipRows();
    dims = {level.Width(), level.Height()};
  }
  // Painted pixels are made again when needed: only the GL texture keeps them meanwhile.
  if (paint_ && !keepPixels_) source_ = Bitmap();
  glBindTexture(GL_TEXTURE_2D, gl_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const int levels = smooth ? LevelCount(dims) : 1;
  const bool white = !useAhead && WhiteOnly(level);
  const bool blocks = compress && can.blocks && !white;
  const GLint swizzle[4] = {white ? GL_ONE : GL_RED, white ? GL_ONE : GL_GREEN, white ? GL_ONE : GL_BLUE,
                            white ? GL_RED : GL_ALPHA};
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
  const GLenum inner = blocks ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : white ? GL_R8 : GL_RGBA8;
  const GLenum format = white ? GL_RED : GL_RGBA;
  // Level `i` (`d` texels a side, `b` its texels) handed to GL in the texture's own format.
  auto put = [&](int i, glm::ivec2 d, const Bitmap& b) {
    if (blocks) {
      std::vector<std::uint8_t> made;
      const std::vector<std::uint8_t>* packed = &made;
      if (useAhead)
        packed = &ahead.levels[static_cast<std::size_t>(limit + i)];
      else
        made = BlockCompressor::Compress(b);
      const auto size = static_cast<GLsizei>(packed->size());
      if (storage)
        glCompressedTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, d.x, d.y, inner, size, packed->data());
      else
        glCompressedTexImage2D(GL_TEXTURE_2D, i, inner, d.x, d.y, 0, size, packed->data());
      return;
    }
    const std::vector<std::uint8_t> alpha = white ? AlphaOf(b) : std::vector<std::uint8_t>();
    const void* texels = white ? static_cast<const void*>(alpha.data()) : b.Pixels().data();
    if (storage)
      glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, d.x, d.y, format, GL_UNSIGNED_BYTE, texels);
    else
      glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(inner), d.x, d.y, 0, format, GL_UNSIGNED_BYTE, texels);
  };
  if (storage) glTexStorage2D(GL_TEXTURE_2D, levels, inner, dims.x, dims.y);
  put(0, dims, level);
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (smooth) {
    // The smaller levels are halved here rather than by glGenerateMipmap: a software rasteriser
    // makes them with a draw per level and waits for it, ~4 ms a texture whatever its size,
    // which is most of what a scene's first frame spends on its pictures.
    for (int i = 1; i < levels; ++i) {
      dims = glm::max(dims / 2, glm::ivec2(1));
      if (!useAhead) level = level.Halved();
      put(i, dims, level);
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
  const bool current = gl_ && glGeneration_ == Window::ContextGeneration() && glPixelsVersion_ == pixelsVersion_;
  // A picture kept at its own size (the interface's, 3D text) is not made again for a new
  // texture limit: it would go up unchanged.
  const bool newLimit = followsTextureLimit && glLimitVersion_ != QualitySettings::TextureLimitVersion();
  // The others are made again at the new limit a few milliseconds' worth a frame (painting and
  // compressing the city's pictures alone takes tens of them): meanwhile each is drawn at its
  // old size.
  thread_local std::uint64_t budgetFrame = ~std::uint64_t{0};
  thread_local double spent = 0;
  if (budgetFrame != engine::Time::FrameCount()) {
    budgetFrame = engine::Time::FrameCount();
    spent = 0;
  }
  if (current && (!newLimit || spent >= kLimitUploadBudget)) {
    glBindTexture(GL_TEXTURE_2D, gl_);
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  Upload();
  if (current) spent += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace render
