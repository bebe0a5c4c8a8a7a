#pragma once
// The preference keys of a vehicle's customization: the vehicle's PrefKey immediately followed
// by a suffix (a vehicle keyed Car3 keeps its colour under "Car3_SelectedColor"), plus the one
// number-plate key all vehicles share. The garage writes them and the driving scene reads the
// very same strings.

#include <string>

class CustomizationKeys {
public:
  static constexpr const char* kSelectedColor = "_SelectedColor";
  static constexpr const char* kSelectedWheel = "_SelectedWheel";
  static constexpr const char* kSelectedSpoiler = "_SelectedSpoiler";
  static constexpr const char* kSelectedRimColor = "_SelectedRimColor";
  static constexpr const char* kSuspensionFront = "_SuspensionFront";
  static constexpr const char* kSuspensionRear = "_SuspensionRear";
  static constexpr const char* kCamberFront = "_CamberFront";
  static constexpr const char* kCamberRear = "_CamberRear";
  static constexpr const char* kNumberPlate = "NumberPlate";
  // Longest plate shown; a longer stored text is cut (with a log line).
  static constexpr std::size_t kMaxPlateLength = 12;

  static std::string Key(const std::string& prefKey, const char* suffix) { return prefKey + suffix; }

  // A stored index for a list of `count` entries: the value under `key` (0 when absent), or 0
  // with a warning line when it is not an index of the list or not stored as a number.
  static int ReadIndex(const std::string& key, int count);
  // A stored float, or `fallback` when absent (with a warning when stored as something else).
  static float ReadFloat(const std::string& key, float fallback);
  // The plate text: the stored one, or `fallback` when none is stored; a text longer than
  // kMaxPlateLength characters is cut to that length (with a warning line).
  static std::string ReadPlate(const std::string& fallback);
};
