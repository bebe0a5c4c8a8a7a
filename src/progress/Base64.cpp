/*
 * Converts bytes to base64 text and back, three bytes to four characters by way of a 24-bit group.
 * Encode looks characters up in kAlphabet, and Decode uses kValues, the inverse table built from
 * it at compile time. Decode returns nullopt for text it cannot read, so an empty vector means
 * empty text and not a failure.
 */
#include "progress/Base64.h"

#include <algorithm>
#include <array>

namespace progress {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kInvalid = -1;

constexpr std::array<int, 256> MakeValues() {
  std::array<int, 256> values{};
  // Whatever is not in the alphabet stays kInvalid, '=' and line breaks included, so Decode
  // refuses them where a digit is expected.
  values.fill(kInvalid);
  for (std::size_t i = 0; i < kAlphabet.size(); ++i) values[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int>(i);
  return values;
}

constexpr std::array<int, 256> kValues = MakeValues();

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    // The byte 0x4D alone makes the group 0x4D0000, whose first two digits are 19 and 16: "TQ==".
    std::uint32_t group = std::uint32_t(bytes[i]) << 16;
    if (n > 1) group |= std::uint32_t(bytes[i + 1]) << 8;
    if (n > 2) group |= bytes[i + 2];
    text += kAlphabet[(group >> 18) & 63];
    text += kAlphabet[(group >> 12) & 63];
    text += n > 1 ? kAlphabet[(group >> 6) & 63] : '=';
    text += n > 2 ? kAlphabet[group & 63] : '=';
  }
  return text;
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t fill = 0;
  // The length is a multiple of 4 here, so text that is not empty has at least four characters and
  // `size() - 2` is in range.
  if (!text.empty() && text.back() == '=') fill = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    // Only the last group may end in fill characters.
    const std::size_t digits = last ? 4 - fill : 4;
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      // A fill position adds six zero bits, which keeps the real digits at their places in the
      // group.
      int value = 0;
      if (k < digits) {
        // A plain char may be signed; the cast keeps the index within 0..255.
        value = kValues[static_cast<unsigned char>(text[i + k])];
        if (value == kInvalid) return std::nullopt;
      }
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    // Even a group with two fill characters holds one full byte: "TQ==" gives back 0x4D alone, and
    // the third and fourth digits bring one more byte each.
    bytes.push_back(static_cast<std::uint8_t>(group >> 16));
    if (digits > 2) bytes.push_back(static_cast<std::uint8_t>(group >> 8));
    if (digits > 3) bytes.push_back(static_cast<std::uint8_t>(group));
  }
  return bytes;
}

} // namespace progress
