/*
 * Reads customization values back from preferences and turns unusable ones into something the
 * caller can use. An absent key gives the default quietly, while a wrongly typed or out-of-range
 * value also leaves a warning in the log. The stored value itself is left as it was, so the same
 * warning returns at the next read.
 */
#include "garage/CustomizationKeys.h"

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/DrawFont.h"

int CustomizationKeys::ReadIndex(const std::string& key, int count) {
  if (!engine::Prefs::HasKey(key)) return 0;
  // A value stored as text or a float reads as the sentinel, never as an index.
  constexpr int kNotAnInt = -2147483647;
  const int value = engine::Prefs::GetInt(key, kNotAnInt);
  if (value == kNotAnInt) {
    engine::Log::Warning(key + " is not a number; using 0");
    return 0;
  }
  // An empty or missing list has count 0, so even a stored 0 is warned about here.
  if (value < 0 || value >= count) {
    engine::Log::Warning(key + " = " + std::to_string(value) + " is not in the list of " + std::to_string(count) +
                         "; using 0");
    return 0;
  }
  return value;
}

float CustomizationKeys::ReadFloat(const std::string& key, float fallback) {
  if (!engine::Prefs::HasKey(key)) return fallback;
  constexpr float kNotAFloat = -3.0e38f;
  float value = engine::Prefs::GetFloat(key, kNotAFloat);
  // A number saved as an integer is tried next, so a stored 3 comes back as 3.0.
  if (value == kNotAFloat) {
    constexpr int kNotAnInt = -2147483647;
    const int whole = engine::Prefs::GetInt(key, kNotAnInt);
    if (whole != kNotAnInt) value = static_cast<float>(whole);
  }
  // NaN is the one value unequal to itself, so this rejects it too.
  if (value == kNotAFloat || value != value) {
    engine::Log::Warning(key + " is not a number; keeping the vehicle's own value");
    return fallback;
  }
  return value;
}

std::string CustomizationKeys::ReadPlate(const std::string& fallback) {
  std::string text = engine::Prefs::GetString(kNumberPlate, fallback);
  const auto points = ui::DrawFont::Decode(text);
  if (points.size() <= kMaxPlateLength) return text;
  engine::Log::Warning("NumberPlate is longer than " + std::to_string(kMaxPlateLength) + " characters; cut");
  // Cut at a character boundary: count lead bytes of UTF-8 sequences.
  std::size_t chars = 0, i = 0;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // Bytes of the form 10xxxxxx continue a character. Twelve two-byte letters therefore keep all
    // 24 bytes, and the loop stops at the thirteenth lead byte.
    if ((c & 0xC0) != 0x80) {
      if (chars == kMaxPlateLength) break;
      ++chars;
    }
  }
  return text.substr(0, i);
}
