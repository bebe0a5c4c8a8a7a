#pragma once
// The one wall clock the reward calendars read: seconds since the epoch and the local time
// zone's offset from UTC at that moment (the daily series counts local calendar days). Tests and
// tools set their own clock; Reset puts the system clock back.

#include <cstdint>
#include <functional>

namespace rewards {

class RewardClock {
public:
  struct Reading {
    std::int64_t unixSeconds = 0;
    int utcOffsetSeconds = 0; // local time = UTC + this
  };
  using Source = std::function<Reading()>;

  static Reading Now();
  static void Set(Source source);
  static void Reset() { Set(nullptr); }

  // The system's wall clock and zone.
  static Reading System();
};

} // namespace rewards
