/*
 * Keeps a picture as one packed byte array, four bytes a pixel, with pixel (x, y) at (y * width +
 * x) * 4. Load reads a whole file and passes it to Decode, which strips empty data chunks, checks
 * the size in the header and only then unpacks the pixels. Set and FlipRows change the picture in
 * place, while Halved and Reduced return new ones.
 */
#include "platform/render/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
// File-local copies, so no other user of stb in the program can clash with ours.
#define STB_IMAGE_STATIC
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "platform/engine/Log.h"

namespace render {

// Negative sides become 0. The sides are declared before the pixels and so are set first, which
// lets the array size use the clamped values.
Bitmap::Bitmap(int width, int height, glm::u8vec4 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4) {
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::memcpy(&pixels_[i], &fill, 4);
}

std::optional<Bitmap> Bitmap::Load(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // An existing but empty file leaves the stream good, because buffer iterators do not touch its
  // state; it goes on to Decode, which reports it as empty.
  if (!in && bytes.empty()) {
    engine::Log::Warning("image not read: " + path.string() + " (cannot open file)");
    return std::nullopt;
  }
  return Decode(bytes, path.string());
}

namespace {

// The PNG without its empty image-data chunks. They carry nothing, and stb's reader would copy
// their zero bytes from a null buffer (undefined behaviour, which the sanitizer build stops on).
std::vector<std::uint8_t> WithoutEmptyDataChunks(std::span<const std::uint8_t> png) {
  std::vector<std::uint8_t> out(png.begin(), png.end());
  std::size_t at = 8; // after the signature
  // A chunk is a 4-byte big-endian length, a 4-byte type, the data and a 4-byte check sum, 12 +
  // length bytes in all: a 13-byte header chunk at 8 puts the next one at 33.
  while (at + 8 <= out.size()) {
    const std::uint32_t length = std::uint32_t(out[at]) << 24 | std::uint32_t(out[at + 1]) << 16 |
                                 std::uint32_t(out[at + 2]) << 8 | std::uint32_t(out[at + 3]);
    if (length == 0 && std::memcmp(&out[at + 4], "IDAT", 4) == 0) {
      // Its check sum may be cut off at the end of a damaged file.
      out.erase(out.begin() + static_cast<long>(at), out.begin() + static_cast<long>(std::min(at + 12, out.size())));
      // The next chunk has moved down to the same offset, so a run of empty ones goes in one pass.
      continue;
    }
    // A length running past the end stops the walk and leaves the rest for stb to judge. The loop
    // condition keeps this subtraction from going below zero.
    if (length > out.size() - at - 8) break;
    at += 12 + length;
  }
  return out;
}

} // namespace

std::optional<Bitmap> Bitmap::Decode(std::span<const std::uint8_t> given, const std::string& what) {
  const std::vector<std::uint8_t> cleaned = WithoutEmptyDataChunks(given);
  const std::span<const std::uint8_t> bytes(cleaned);
  // stb takes the length as an int, so a longer buffer could not be passed to it.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    engine::Log::Warning("image not read: " + what + " (empty or too large a file)");
    return std::nullopt;
  }
  const int size = static_cast<int>(bytes.size());
  int w = 0, h = 0, n = 0;
  // The size first: a header may promise a picture far larger than any texture.
  if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n)) {
    engine::Log::Warning("image not read: " + what + " (" + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    engine::Log::Warning("image not read: " + what + " (" + std::to_string(w) + "x" + std::to_string(h) +
                         " is larger than " + std::to_string(kMaxSide) + " a side)");
    return std::nullopt;
  }
  // The final 4 makes stb deliver RGBA whatever the file holds; n receives the file's own channel
  // count and is not used for the copy below.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &n, 4);
  if (!data) {
    engine::Log::Warning("image not read: " + what + " (" + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  Bitmap b;
  b.width_ = w;
  b.height_ = h;
  b.pixels_.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return b;
}

bool Bitmap::WritePng(const std::filesystem::path& path) const {
  // An empty picture fails without a log line, unlike a failed write.
  if (Empty()) return false;
  const int ok = stbi_write_png(path.string().c_str(), width_, height_, 4, pixels_.data(), width_ * 4);
  if (!ok) engine::Log::Error("picture not written: " + path.string());
  return ok != 0;
}

// Outside the picture this gives transparent black, and Set does nothing, so callers may step over
// the edges.
glm::u8vec4 Bitmap::At(int x, int y) const {
  glm::u8vec4 c(0);
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return c;
  std::memcpy(&c, &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], 4);
  return c;
}

void Bitmap::Set(int x, int y, glm::u8vec4 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::memcpy(&pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4], &c, 4);
}

// An odd side above 1 loses its last row or column: 5x3 becomes 2x1, reading columns 0 to 3 and
// rows 0 and 1. On a side of 1 the clamps read the same row or column twice.
Bitmap Bitmap::Halved() const {
  if (Empty()) return *this;
  Bitmap out(std::max(width_ / 2, 1), std::max(height_ / 2, 1));
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::uint8_t* o = out.pixels_.data();
  for (int y = 0; y < out.height_; ++y) {
    const std::uint8_t* r0 = &pixels_[static_cast<std::size_t>(std::min(y * 2, height_ - 1)) * row];
    const std::uint8_t* r1 = &pixels_[static_cast<std::size_t>(std::min(y * 2 + 1, height_ - 1)) * row];
    for (int x = 0; x < out.width_; ++x) {
      const std::size_t x0 = static_cast<std::size_t>(std::min(x * 2, width_ - 1)) * 4;
      const std::size_t x1 = static_cast<std::size_t>(std::min(x * 2 + 1, width_ - 1)) * 4;
      // Adding 2 rounds to nearest: 10, 10, 11, 11 sum to 42 and give 11 instead of 10.
      for (std::size_t k = 0; k < 4; ++k)
        *o++ = static_cast<std::uint8_t>((r0[x0 + k] + r0[x1 + k] + r1[x0 + k] + r1[x1 + k] + 2) / 4);
    }
  }
  return out;
}

// Zero or negative steps return a plain copy; 8x2 in two steps goes to 4x1, then 2x1.
Bitmap Bitmap::Reduced(int steps) const {
  Bitmap b = *this;
  for (int i = 0; i < steps && (b.width_ > 1 || b.height_ > 1); ++i) b = b.Halved();
  return b;
}

void Bitmap::FlipRows() {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Stopping at half the height swaps each pair once; with 5 rows, 0 and 4 then 1 and 3 trade
  // places and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = &pixels_[y * row];
    std::uint8_t* b = &pixels_[(height_ - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

} // namespace render
