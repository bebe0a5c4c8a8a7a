/*
 * Readings come from the source given to Set, or from the system clock while that function is
 * empty, which is how passing nullptr restores it.
 */
#include "platform/rewards/RewardClock.h"

#include <ctime>

namespace rewards {
namespace {

RewardClock::Source& Current() {
  static RewardClock::Source source;
  return source;
}

} // namespace

RewardClock::Reading RewardClock::System() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff includes daylight saving, so the offset can change during the year.
  return {static_cast<std::int64_t>(now), static_cast<int>(local.tm_gmtoff)};
}

RewardClock::Reading RewardClock::Now() { return Current() ? Current()() : System(); }

void RewardClock::Set(Source source) { Current() = std::move(source); }

} // namespace rewards
