#pragma once
// An RGBA image in memory, 8 bits per channel, rows from the top. Reads and writes PNG files
// (stb) and halves its resolution for the master texture limit.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace render {

class Bitmap {
public:
  Bitmap() = default;
  Bitmap(int width, int height, glm::u8vec4 fill = {255, 255, 255, 255});

  // Nothing (logged) when the file is missing or not an image.
  static std::optional<Bitmap> Load(const std::filesystem::path& path);
  // A PNG file's bytes; nothing (logged, naming
  // `what`) when they are not an image, or one larger than kMaxSide on a side.
  static std::optional<Bitmap> Decode(std::span<const std::uint8_t> bytes, const std::string& what);
  static constexpr int kMaxSide = 8192;
  bool WritePng(const std::filesystem::path& path) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::vector<std::uint8_t>& Pixels() { return pixels_; }

  glm::u8vec4 At(int x, int y) const;
  void Set(int x, int y, glm::u8vec4 c);

  // Half the width and height (each at least 1), every pixel the mean of the 2x2 it covers.
  Bitmap Halved() const;
  // Halved `steps` times, stopping at 1x1.
  Bitmap Reduced(int steps) const;
  // Rows turned upside down (GL reads pictures bottom row first).
  void FlipRows();

private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

} // namespace render
