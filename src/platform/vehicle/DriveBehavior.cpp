/*
 * Converts handling behaviours to and from names and indices. The name lookup walks the indices
 * through ToString, so the enum must stay contiguous from 0 and agree with kDriveBehaviorCount.
 */
#include "platform/vehicle/DriveBehavior.h"

namespace vehicle {

const char* ToString(DriveBehavior behavior) {
  switch (behavior) {
    case DriveBehavior::Simulator: return "Simulator";
    case DriveBehavior::Racing: return "Racing";
    case DriveBehavior::Drift: return "Drift";
    case DriveBehavior::SemiArcade: return "SemiArcade";
    case DriveBehavior::Fun: return "Fun";
  }
  return "Fun";
}

std::optional<DriveBehavior> DriveBehaviorFromIndex(int index) {
  if (index < 0 || index >= kDriveBehaviorCount) return std::nullopt;
  return static_cast<DriveBehavior>(index);
}

// The match is exact and case-sensitive: "drift" finds nothing.
std::optional<DriveBehavior> DriveBehaviorFromName(std::string_view name) {
  for (int i = 0; i < kDriveBehaviorCount; ++i)
    if (name == ToString(static_cast<DriveBehavior>(i))) return static_cast<DriveBehavior>(i);
  return std::nullopt;
}

} // namespace vehicle
