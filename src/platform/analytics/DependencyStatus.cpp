/*
 * Converts statuses to and from text, using the enum value as the index into one name table.
 */
#include "platform/analytics/DependencyStatus.h"

#include <array>
#include <string>

namespace analytics {
namespace {

// The order must follow the enum values 0 to 7, because both functions convert between index and
// status by a plain cast.
constexpr std::array<std::string_view, 8> kNames{"Available",        "ServiceDisabled", "ConfigurationInvalid",
                                                 "StoreMissing",     "StoreNotWritable", "ServiceUpdating",
                                                 "ServiceUpdateRequired", "Other"};

} // namespace

std::string_view NameOf(DependencyStatus status) {
  const auto i = static_cast<std::size_t>(status);
  return i < kNames.size() ? kNames[i] : "Other";
}

bool ParseDependencyStatus(std::string_view text, DependencyStatus& out) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == text) {
      out = static_cast<DependencyStatus>(i);
      return true;
    }
  // A single digit is taken as the value, so "4" gives StoreNotWritable; "8" and "04" fail and
  // leave out unchanged.
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '7') {
    out = static_cast<DependencyStatus>(text[0] - '0');
    return true;
  }
  return false;
}

} // namespace analytics
