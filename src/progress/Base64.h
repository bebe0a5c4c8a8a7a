#pragma once
// Base64 text with the standard alphabet (A-Z a-z 0-9 + /) and "=" fill to a multiple of four
// characters, as the colour record is stored.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace progress {

class Base64 {
public:
  static std::string Encode(std::span<const std::uint8_t> bytes);
  // The decoded bytes, or nothing when `text` is not Base64: a length that is not a multiple of
  // four, a character outside the alphabet, or "=" anywhere but in the last two places.
  static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

} // namespace progress
