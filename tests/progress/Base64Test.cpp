/*
 * Checks the Base64 codec in both directions: known byte and text pairs must match exactly, and
 * malformed text must give no value.
 */
#include "progress/Base64.h"

#include <gtest/gtest.h>

namespace {

using progress::Base64;

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, StandardVectorsRoundTrip) {
  // The test vectors of RFC 4648, plus every byte value and the two alphabet ends.
  const std::pair<std::vector<std::uint8_t>, std::string> cases[] = {
      {Bytes(""), ""},
      {Bytes("f"), "Zg=="},
      {Bytes("fo"), "Zm8="},
      {Bytes("foo"), "Zm9v"},
      {Bytes("foob"), "Zm9vYg=="},
      {Bytes("fooba"), "Zm9vYmE="},
      {Bytes("foobar"), "Zm9vYmFy"},
      {{0xfb, 0xff, 0xbf}, "+/+/"},
      {{0x00, 0x00, 0x00}, "AAAA"},
  };
  // The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, hence "+/+/".
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64::Encode(bytes), text);
    EXPECT_EQ(Base64::Decode(text), bytes) << text;
  }
  std::vector<std::uint8_t> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  // 256 bytes leave one over after 85 groups of three, so padding is covered too.
  EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

// Covers missing, misplaced and excess padding, whitespace, and the URL-style alphabet.
TEST(Base64Test, RejectsTextThatIsNotBase64) {
  for (const char* text : {"Zg", "Zg=", "Zm9vY", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9v!A==", "Zm 9v", "Zm9v\n",
                           "Zm-_"}) {
    EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
  }
}

} // namespace
