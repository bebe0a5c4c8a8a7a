#pragma once
// The time the reward calendars go by, safe against a clock turned back. The latest wall-clock
// time ever seen is kept in the preference store ("RewardsLatestTime"); the calendars count from
// the later of that and the clock, so turning the clock back (or forward and back again) makes
// nothing claimable that was not claimable at the latest time seen: whatever was claimed while
// the clock stood ahead stays claimed until the real time has caught up.
//
// A latest time more than a year ahead of the clock is taken for a clock that was once badly
// wrong (a device that booted in the wrong century): it is dropped, and each calendar treats
// what it stored that far ahead as claimed now, granting nothing on the way (see DailyRewards,
// TimedRewards). The latest time is written with the frame; a claim saves
// the store at once.

#include <cstdint>

namespace rewards {

class RewardTime {
public:
  static constexpr const char* kLatestKey = "RewardsLatestTime";
  static constexpr std::int64_t kSecondsPerDay = 86400;
  static constexpr std::int64_t kBrokenClockSeconds = 366 * kSecondsPerDay;

  struct Now {
    std::int64_t seconds = 0;  // the later of the clock and the latest time seen
    std::int64_t localDay = 0; // local calendar day number of `seconds` (days since 1970-01-01)
  };

  // Reads the clock and moves the latest time seen forward (stored at once when it moves).
  static Now Read();
  // Day number of a time in the zone `utcOffsetSeconds` east of UTC.
  static std::int64_t LocalDay(std::int64_t unixSeconds, int utcOffsetSeconds);
  // Seconds from `seconds` to the next local midnight.
  static std::int64_t SecondsToNextDay(std::int64_t unixSeconds, int utcOffsetSeconds);
};

} // namespace rewards
