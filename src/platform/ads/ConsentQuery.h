#pragma once
// What a consent-information update sends: whether the player is tagged as under the age of
// consent, and debug settings that let a listed test device act as if it were elsewhere.

#include <string>
#include <vector>

namespace ads {

enum class DebugGeography { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentQuery {
  bool tagForUnderAgeOfConsent = false;
  DebugGeography debugGeography = DebugGeography::Disabled;
  // Hashed device ids (32 hexadecimal characters) on which the debug geography applies.
  std::vector<std::string> testDeviceHashedIds;
};

} // namespace ads
