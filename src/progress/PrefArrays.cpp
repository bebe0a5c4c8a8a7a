#include "progress/PrefArrays.h"

#include <bit>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "progress/Base64.h"

namespace progress {

using engine::Log;

void PrefArrays::SetEndianDiffs() {
  const bool big = std::endian::native == std::endian::big;
  endianDiff1 = big ? 3 : 0;
  endianDiff2 = big ? 1 : 0;
}

float PrefArrays::ReadFloat(const std::vector<std::uint8_t>& bytes) {
  // Places the little-endian bytes in the device's order: unchanged when the corrections are
  // 0, reversed when they are 3 and 1.
  byteBlock[static_cast<std::size_t>(0 + endianDiff1)] = bytes[static_cast<std::size_t>(idx)];
  byteBlock[static_cast<std::size_t>(1 + endianDiff2)] = bytes[static_cast<std::size_t>(idx + 1)];
  byteBlock[static_cast<std::size_t>(2 - endianDiff2)] = bytes[static_cast<std::size_t>(idx + 2)];
  byteBlock[static_cast<std::size_t>(3 - endianDiff1)] = bytes[static_cast<std::size_t>(idx + 3)];
  idx += 4;
  float value;
  std::memcpy(&value, byteBlock.data(), sizeof value);
  return value;
}

std::vector<float> PrefArrays::GetFloatArray(const std::string& key) {
  if (!engine::Prefs::HasKey(key)) return {};

  const auto bytes = Base64::Decode(engine::Prefs::GetString(key));
  // Not Base64 at all: logged and read as empty like the other rejections, since nothing up
  // the call chain (a component hook) could handle a failure raised from here.
  if (!bytes) {
    Log::Error("Preference " + key + " is not Base64 text");
    return {};
  }
  if (bytes->empty() || (bytes->size() - 1) % 4 != 0) {
    Log::Error("Corrupt preference file for " + key);
    return {};
  }
  if ((*bytes)[0] != static_cast<std::uint8_t>(ArrayType::Float)) {
    Log::Error(key + " is not a " + "Float" + " array");
    return {};
  }

  idx = 1;
  SetEndianDiffs();
  const std::size_t count = (bytes->size() - 1) / 4;
  std::vector<float> values;
  values.reserve(count);
  for (std::size_t i = 0; i < count; ++i) values.push_back(ReadFloat(*bytes));
  return values;
}

glm::vec4 PrefArrays::GetColor(const std::string& key) {
  const std::vector<float> values = GetFloatArray(key);
  if (values.size() < 4) return glm::vec4(0.0f);
  return glm::vec4(values[0], values[1], values[2], values[3]);
}

} // namespace progress
