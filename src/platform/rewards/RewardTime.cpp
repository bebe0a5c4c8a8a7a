/*
 * Combines the current clock reading with the latest time stored in the preferences, and derives
 * local day numbers from the result. Read both answers and updates the store, so even a plain
 * query can write.
 */
#include "platform/rewards/RewardTime.h"

#include <charconv>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/rewards/RewardClock.h"

namespace rewards {
namespace {

// Rounds down where C++ division rounds toward zero: -1 / 86400 gives 0, corrected here to -1, so
// times before 1970 land in the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool ReadLatest(std::int64_t& latest) {
  const std::string text = engine::Prefs::GetString(RewardTime::kLatestKey, "");
  if (text.empty()) return false;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), latest);
  // Trailing characters make the text invalid, and the caller then treats it as no stored time.
  return ec == std::errc() && ptr == text.data() + text.size();
}

} // namespace

std::int64_t RewardTime::LocalDay(std::int64_t unixSeconds, int utcOffsetSeconds) {
  return FloorDiv(unixSeconds + utcOffsetSeconds, kSecondsPerDay);
}

std::int64_t RewardTime::SecondsToNextDay(std::int64_t unixSeconds, int utcOffsetSeconds) {
  // Ranges from 1, a second before midnight, to 86400 exactly at midnight.
  return (LocalDay(unixSeconds, utcOffsetSeconds) + 1) * kSecondsPerDay - (unixSeconds + utcOffsetSeconds);
}

RewardTime::Now RewardTime::Read() {
  const RewardClock::Reading clock = RewardClock::Now();
  Now now;
  now.seconds = clock.unixSeconds;
  std::int64_t latest = 0;
  bool known = ReadLatest(latest);
  if (known && latest - clock.unixSeconds > kBrokenClockSeconds) {
    engine::Log::Warning("rewards: the latest time seen lies more than a year ahead of the clock; counting from now");
    known = false;
  } else if (known && latest > clock.unixSeconds) {
    now.seconds = latest; // the clock was turned back: go by the latest time seen
  }
  // A dropped or unreadable value is overwritten here, so the next Read starts from a sound one.
  if (!known || now.seconds > latest) {
    engine::Prefs::SetString(kLatestKey, std::to_string(now.seconds)); // committed with the frame
  }
  now.localDay = LocalDay(now.seconds, clock.utcOffsetSeconds);
  return now;
}

} // namespace rewards
