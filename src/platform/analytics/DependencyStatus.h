#pragma once
// Result of the analytics service's dependency check: 0 when everything it needs is usable, a
// reason otherwise. Other (7) is the value for an unspecified unavailability.

#include <string_view>

namespace analytics {

enum class DependencyStatus {
  Available = 0,
  ServiceDisabled = 1,
  ConfigurationInvalid = 2,
  StoreMissing = 3,
  StoreNotWritable = 4,
  ServiceUpdating = 5,
  ServiceUpdateRequired = 6,
  Other = 7,
};

std::string_view NameOf(DependencyStatus status);
// By name or by number (settings files); false when it is neither.
bool ParseDependencyStatus(std::string_view text, DependencyStatus& out);

} // namespace analytics
