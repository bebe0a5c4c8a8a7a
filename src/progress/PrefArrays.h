#pragma once
// Reads float arrays and colours stored as Base64 text under a preference key. A record is a
// tag byte (ArrayType) followed by 4 bytes per element, each an IEEE 754 single in
// little-endian order whatever the device; a colour is a Float array of r, g, b, a.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace progress {

class PrefArrays {
public:
  enum class ArrayType : std::uint8_t {
    Float = 0,
    Int32 = 1,
    Bool = 2,
    String = 3,
    Vector2 = 4,
    Vector3 = 5,
    Quaternion = 6,
    Color = 7,
  };

  // Decoding state: byte-order corrections (0 and 0 on a little-endian device, 3 and 1 on a
  // big-endian one), the read cursor into the decoded bytes, and one element's bytes.
  static inline int endianDiff1 = 0;
  static inline int endianDiff2 = 0;
  static inline int idx = 0;
  static inline std::array<std::uint8_t, 4> byteBlock{};

  // The float array under `key`; empty when absent or rejected (rejections are logged).
  static std::vector<float> GetFloatArray(const std::string& key);
  // The first four elements of the float array under `key` as (r, g, b, a); (0, 0, 0, 0) when
  // it holds fewer than four.
  static glm::vec4 GetColor(const std::string& key);

private:
  static void SetEndianDiffs();
  static float ReadFloat(const std::vector<std::uint8_t>& bytes);
};

} // namespace progress
