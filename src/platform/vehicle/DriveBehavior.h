#pragma once
// The handling presets of the vehicle package, by index: the game stores and passes the index
// (4 is its normal grip behaviour, 2 its drift behaviour).

#include <optional>
#include <string_view>

namespace vehicle {

enum class DriveBehavior { Simulator = 0, Racing = 1, Drift = 2, SemiArcade = 3, Fun = 4 };

inline constexpr int kDriveBehaviorCount = 5;

const char* ToString(DriveBehavior behavior);
// The behaviour of an index, or nothing when the index is out of range.
std::optional<DriveBehavior> DriveBehaviorFromIndex(int index);
std::optional<DriveBehavior> DriveBehaviorFromName(std::string_view name);

} // namespace vehicle
