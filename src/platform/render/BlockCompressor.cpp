/*
 * Packs pictures into 8-byte blocks of 4x4 texels and unpacks them again. Compress takes the
 * smallest and largest value of each channel in a block as its two end colours, then gives each
 * texel the nearest of four steps between them. Decompress rebuilds the same palette from the
 * stored ends and looks each texel up. Both walk the blocks row by row, and CompressedSize fixes
 * how many bytes that order takes.
 */
#include "platform/render/BlockCompressor.h"

#include <algorithm>
#include <array>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace render {
namespace {

// Channels must be 0 to 255. Adding 127 rounds to nearest: 128 in five bits is (3968 + 127) / 255
// = 16.
std::uint16_t To565(glm::ivec3 c) {
  return static_cast<std::uint16_t>(((c.r * 31 + 127) / 255) << 11 | ((c.g * 63 + 127) / 255) << 5 |
                                    ((c.b * 31 + 127) / 255));
}

// Repeating the top bits in the low ones stretches the range fully, so 31 gives 255 and 0 stays 0;
// 16 gives 132.
glm::ivec3 From565(std::uint16_t v) {
  const int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
  return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

// The four colours a block can choose from (four-colour mode: the first end above the second).
std::array<glm::ivec3, 4> Palette(std::uint16_t c0, std::uint16_t c1) {
  const glm::ivec3 a = From565(c0), b = From565(c1);
  if (c0 > c1) return {a, b, (2 * a + b) / 3, (a + 2 * b) / 3};
  // Ends that are equal or in rising order mean three colours and black. Compress reaches this
  // only with equal ends, where it writes index 0 throughout and so never picks the black.
  return {a, b, (a + b) / 2, glm::ivec3(0)};
}

} // namespace

// Sides round up to whole blocks, so 5x3 takes 2 * 1 * 8 = 16 bytes. A side below 1 counts as 1,
// yet Compress returns no bytes at all for an empty picture.
std::size_t BlockCompressor::CompressedSize(int width, int height) {
  return static_cast<std::size_t>((std::max(width, 1) + 3) / 4) * static_cast<std::size_t>((std::max(height, 1) + 3) / 4) *
         8u;
}

std::vector<std::uint8_t> BlockCompressor::Compress(const Bitmap& b) {
  std::vector<std::uint8_t> out;
  out.reserve(CompressedSize(b.Width(), b.Height()));
  if (b.Empty()) return out;
  const std::vector<std::uint8_t>& p = b.Pixels();
  for (int by = 0; by < b.Height(); by += 4) {
    for (int bx = 0; bx < b.Width(); bx += 4) {
      int texels[16][3];
      glm::ivec3 lo(255), hi(0);
      for (int row = 0; row < 4; ++row) {
        const int y = std::min(by + row, b.Height() - 1);
        const std::uint8_t* line = p.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(b.Width()) * 4;
        for (int col = 0; col < 4; ++col) {
          const std::uint8_t* t = line + static_cast<std::size_t>(std::min(bx + col, b.Width() - 1)) * 4;
          int* out = texels[row * 4 + col];
          out[0] = t[0], out[1] = t[1], out[2] = t[2];
          lo = {std::min(lo.r, out[0]), std::min(lo.g, out[1]), std::min(lo.b, out[2])};
          hi = {std::max(hi.r, out[0]), std::max(hi.g, out[1]), std::max(hi.b, out[2])};
        }
      }
      // The ends are the corners of the box round the block's colours: a block of two colours
      // (a window frame on a wall) keeps both.
      std::uint16_t c0 = To565(hi), c1 = To565(lo);
      if (c0 < c1) std::swap(c0, c1);
      std::uint32_t indices = 0;
      if (c0 != c1) {
        // Each texel takes the colour nearest its place along the line between the two ends:
        // the second end, a third, two thirds, the first end.
        static constexpr std::uint32_t kAlongLine[4] = {1, 3, 2, 0};
        const glm::ivec3 e0 = From565(c0), e1 = From565(c1), axis = e0 - e1;
        // Dividing by the squared axis length puts a texel at 0 to 1 along the line, and the 3
        // turns that into steps. With ends at red 255 and 0, red 100 gives 1.18, so step 1, index
        // 3, and is read back as 85.
        const float scale = 3.0f / static_cast<float>(std::max(1, axis.r * axis.r + axis.g * axis.g + axis.b * axis.b));
        for (int i = 0; i < 16; ++i) {
          const int along = (texels[i][0] - e1.r) * axis.r + (texels[i][1] - e1.g) * axis.g + (texels[i][2] - e1.b) * axis.b;
          // The ends were rounded to 16 bits, so a texel can lie slightly beyond them; the clamp
          // keeps the table index in range.
          const int step = std::clamp(static_cast<int>(static_cast<float>(along) * scale + 0.5f), 0, 3);
          indices |= kAlongLine[step] << (2 * i);
        }
      }
      // Low bytes come first, and texel 0 sits in the lowest two index bits; Decompress reads them
      // back in this order.
      const std::uint8_t block[8] = {static_cast<std::uint8_t>(c0 & 0xff), static_cast<std::uint8_t>(c0 >> 8),
                                     static_cast<std::uint8_t>(c1 & 0xff), static_cast<std::uint8_t>(c1 >> 8),
                                     static_cast<std::uint8_t>(indices & 0xff), static_cast<std::uint8_t>((indices >> 8) & 0xff),
                                     static_cast<std::uint8_t>((indices >> 16) & 0xff), static_cast<std::uint8_t>(indices >> 24)};
      out.insert(out.end(), block, block + 8);
    }
  }
  return out;
}

Bitmap BlockCompressor::Decompress(const std::vector<std::uint8_t>& blocks, int width, int height) {
  Bitmap b(std::max(width, 1), std::max(height, 1));
  // Too few bytes give a plain white picture, the constructor's default fill; surplus bytes are
  // ignored.
  if (blocks.size() < CompressedSize(width, height)) return b;
  std::size_t at = 0;
  for (int by = 0; by < b.Height(); by += 4) {
    for (int bx = 0; bx < b.Width(); bx += 4, at += 8) {
      const auto c0 = static_cast<std::uint16_t>(blocks[at] | blocks[at + 1] << 8);
      const auto c1 = static_cast<std::uint16_t>(blocks[at + 2] | blocks[at + 3] << 8);
      const std::uint32_t indices = static_cast<std::uint32_t>(blocks[at + 4]) | static_cast<std::uint32_t>(blocks[at + 5]) << 8 |
                                    static_cast<std::uint32_t>(blocks[at + 6]) << 16 | static_cast<std::uint32_t>(blocks[at + 7]) << 24;
      const std::array<glm::ivec3, 4> palette = Palette(c0, c1);
      for (int i = 0; i < 16; ++i) {
        const int x = bx + i % 4, y = by + i / 4;
        // Skips the texels that only pad an edge block: at width 5 the second block supplies
        // column 4 alone.
        if (x >= b.Width() || y >= b.Height()) continue;
        const glm::ivec3 c = palette[(indices >> (2 * i)) & 3];
        b.Set(x, y, {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b), 255});
      }
    }
  }
  return b;
}

} // namespace render
