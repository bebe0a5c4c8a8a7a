// Block compression of opaque pictures: sizes, exact flat colours, and a close match of a
// picture with detail inside its blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/BlockCompressor.h"

namespace render {
namespace {

TEST(BlockCompressor, EightBytesABlockAndFlatOrTwoColourBlocksComeBackExactly) {
  const struct {
    int width, height;
    std::size_t bytes;
  } sizes[] = {{8, 8, 32}, {1, 1, 8}, {5, 3, 16}, {512, 4, 1024}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // Colours that 5-6-5 bits hold exactly: black and white, a two-colour checker per block.
    Bitmap b(c.width, c.height, {255, 255, 255, 255});
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        if ((x + y) % 2) b.Set(x, y, {0, 0, 0, 255});
    const auto blocks = BlockCompressor::Compress(b);
    EXPECT_EQ(blocks.size(), c.bytes);
    EXPECT_EQ(BlockCompressor::CompressedSize(c.width, c.height), c.bytes);
    EXPECT_EQ(BlockCompressor::Decompress(blocks, c.width, c.height).Pixels(), b.Pixels());
  }
}

TEST(BlockCompressor, AGradientComesBackClose) {
  Bitmap b(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      b.Set(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), static_cast<std::uint8_t>(128 + x), 255});
  const Bitmap back = BlockCompressor::Decompress(BlockCompressor::Compress(b), 64, 64);
  int worst = 0;
  for (std::size_t i = 0; i < b.Pixels().size(); ++i)
    worst = std::max(worst, std::abs(static_cast<int>(back.Pixels()[i]) - static_cast<int>(b.Pixels()[i])));
  EXPECT_LE(worst, 12);
}

} // namespace
} // namespace render
