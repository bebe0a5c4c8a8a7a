/*
 * Checks how PrefArrays turns a Base64 preference string into a float array or a colour. A record
 * is one tag byte followed by four bytes for each float, lowest byte first. The tests build such
 * records by hand, store them through Prefs and read them back. Bad records must give an empty
 * array or a zero colour and log an error, so the log is cleared before each test.
 */
#include "progress/PrefArrays.h"

#include <gtest/gtest.h>

#include <bit>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "progress/Base64.h"
#include "support/TempDataFolder.h"

namespace {

using engine::Log;
using engine::LogLevel;
using engine::Prefs;
using progress::Base64;
using progress::PrefArrays;

// A record built byte by byte: the tag, then each float's bits lowest byte first.
std::string Record(std::uint8_t tag, const std::vector<float>& values) {
  std::vector<std::uint8_t> bytes{tag};
  for (float v : values) {
    const auto bits = std::bit_cast<std::uint32_t>(v);
    // The cast keeps the lowest eight bits of each shift. For 0.5, whose bits are 0x3F000000, this
    // appends 00 00 00 3F.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return Base64::Encode(bytes);
}

// Floats are compared by their bits because a NaN never equals itself, while -0.0 equals 0.0 and
// would hide a lost sign.
std::vector<std::uint32_t> Bits(const std::vector<float>& values) {
  std::vector<std::uint32_t> bits;
  for (float v : values) bits.push_back(std::bit_cast<std::uint32_t>(v));
  return bits;
}

int ErrorLines() {
  int n = 0;
  for (const auto& line : Log::Lines()) n += line.level == LogLevel::Error;
  return n;
}

class PrefArraysTest : public ::testing::Test {
protected:
  void SetUp() override {
    Log::Clear();
    folder.UsePrefs();
  }
  testsupport::TempDataFolder folder;
};

TEST_F(PrefArraysTest, ColourRecordMatchesTheStoredFormatBitForBit) {
  // (1, 0.5, 0.25, 1): tag 0, then 00 00 80 3F, 00 00 00 3F, 00 00 80 3E, 00 00 80 3F.
  const std::vector<std::uint8_t> bytes = {0x00, 0x00, 0x00, 0x80, 0x3f, 0x00, 0x00, 0x00, 0x3f,
                                           0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0x80, 0x3f};
  const std::string text = "AAAAgD8AAAA/AACAPgAAgD8=";
  // Ties the readable byte list to the text first, so a slip in either is not taken for a decoding
  // error. 17 bytes make 24 characters with one "=".
  ASSERT_EQ(Base64::Encode(bytes), text);

  Prefs::SetString("BodyColor", text);
  EXPECT_EQ(PrefArrays::GetColor("BodyColor"), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
  EXPECT_EQ(ErrorLines(), 0);
}

TEST_F(PrefArraysTest, FloatArraysDecodeEveryElementExactly) {
  // Values that a conversion through text or arithmetic could change: negative zero, the smallest
  // denormal, an infinity, a NaN with its own payload, and 0.1, which has no exact binary form.
  const std::vector<float> values = {-0.0f, std::numeric_limits<float>::denorm_min(), 1e30f,
                                     -std::numeric_limits<float>::infinity(), std::bit_cast<float>(0x7fc0beefu), 0.1f};
  Prefs::SetString("Array", Record(0, values));
  EXPECT_EQ(Bits(PrefArrays::GetFloatArray("Array")), Bits(values));
  EXPECT_EQ(PrefArrays::endianDiff1, 0) << "this machine is little-endian";
  EXPECT_EQ(PrefArrays::endianDiff2, 0);
}

TEST_F(PrefArraysTest, RecordsOfEveryShape) {
  struct Case {
    const char* what;
    std::optional<std::string> stored;  // nothing: key absent
    std::vector<float> array;
    glm::vec4 colour;
    std::string error;  // "" when none
  };
  const Case cases[] = {
      {"absent", std::nullopt, {}, glm::vec4(0), ""},
      {"three floats", Record(0, {0.1f, 0.2f, 0.3f}), {0.1f, 0.2f, 0.3f}, glm::vec4(0), ""},
      {"five floats", Record(0, {1, 2, 3, 4, 5}), {1, 2, 3, 4, 5}, glm::vec4(1, 2, 3, 4), ""},
      {"tag only", Record(0, {}), {}, glm::vec4(0), ""},
      {"colour tag", Record(7, {1, 1, 1, 1}), {}, glm::vec4(0), "BodyColor is not a Float array"},
      {"int tag", Record(1, {1, 1, 1, 1}), {}, glm::vec4(0), "BodyColor is not a Float array"},
      {"a byte short", Base64::Encode(std::vector<std::uint8_t>(16, 0)), {}, glm::vec4(0),
       "Corrupt preference file for BodyColor"},
      {"empty text", std::string(), {}, glm::vec4(0), "Corrupt preference file for BodyColor"},
      {"not Base64", std::string("AAAAgD8AAAA/AACAPgAAgD8"), {}, glm::vec4(0), "Preference BodyColor is not Base64 text"},
  };
  // A colour needs at least four floats: three give zeroes, and of five the first four are used.
  // The record a byte short holds the tag and 15 bytes, so its last float is incomplete.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::Clear();
    // Without this the "absent" case, or a repeated run, could meet a record left by the case
    // before.
    Prefs::DeleteKey("BodyColor");
    if (c.stored) Prefs::SetString("BodyColor", *c.stored);
    EXPECT_EQ(PrefArrays::GetFloatArray("BodyColor"), c.array);
    EXPECT_EQ(PrefArrays::GetColor("BodyColor"), c.colour);
    if (c.error.empty()) {
      EXPECT_EQ(ErrorLines(), 0);
    } else {
      // Both reads have run by now, so this asks only that the message was logged, not how often.
      EXPECT_TRUE(Log::Has(LogLevel::Error, c.error));
    }
  }
}

TEST_F(PrefArraysTest, NonTextValueUnderTheKeyIsCorrupt) {
  Prefs::SetInt("RingColor", 3);
  // An integer under the key is reported like a damaged record and not as an absent one, which
  // would stay silent.
  EXPECT_EQ(PrefArrays::GetColor("RingColor"), glm::vec4(0));
  EXPECT_TRUE(Log::Has(LogLevel::Error, "Corrupt preference file for RingColor"));
}

} // namespace
