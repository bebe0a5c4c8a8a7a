#pragma once
// Block compression of opaque pictures for the GPU: each 4x4 block of texels in 8 bytes (two
// 16-bit end colours and a 2-bit choice per texel among them and two colours between), an eighth
// of the memory of 8-bit RGBA. Colours lose some detail inside a block; alpha is dropped. Used
// for large opaque textures where the driver can sample such blocks itself.

#include <cstdint>
#include <vector>

#include "platform/render/Bitmap.h"

namespace render {

class BlockCompressor {
public:
  // The blocks of `b` row by row from its first row (a block past an edge repeats the edge's
  // texels), in the layout of GL_COMPRESSED_RGB_S3TC_DXT1_EXT.
  static std::vector<std::uint8_t> Compress(const Bitmap& b);
  // The bytes Compress makes for a w x h picture.
  static std::size_t CompressedSize(int width, int height);
  // Turns blocks back into texels (tests, and checking what the compression keeps).
  static Bitmap Decompress(const std::vector<std::uint8_t>& blocks, int width, int height);
};

} // namespace render
