/*
 * Works out from two stored numbers, the day of the last claim and the series day it took, which
 * day of the series is open. Read fetches and repairs them, Available turns them into a series
 * day, and the public queries build on those two. Nothing is cached between calls, so every answer
 * follows the preference store and the clock.
 */
#include "platform/rewards/DailyRewards.h"

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/rewards/RewardClock.h"
#include "platform/rewards/RewardTime.h"

namespace rewards {

DailyRewards::State DailyRewards::Read() const {
  const RewardTime::Now now = RewardTime::Read();
  State s;
  s.today = now.localDay;
  if (engine::Prefs::HasKey(kLastDayKey)) {
    s.lastDay = engine::Prefs::GetInt(kLastDayKey, -1);
    s.streak = engine::Prefs::GetInt(kStreakKey, 0);
  }
  if (s.lastDay - s.today > RewardTime::kBrokenClockSeconds / RewardTime::kSecondsPerDay) {
    // Claimed under a clock that was badly wrong: that claim counts as today's, so starting over
    // pays nothing.
    s.lastDay = s.today;
    // A streak of 0 makes the next day's claim fall back to day 1 in Available.
    s.streak = 0;
    engine::Prefs::SetInt(kLastDayKey, static_cast<int>(s.today));
    engine::Prefs::SetInt(kStreakKey, 0);
  }
  return s;
}

int DailyRewards::Available(const State& s) const {
  const int count = static_cast<int>(rewards.size());
  if (count == 0) return 0;
  if (s.lastDay < 0) return 1;
  if (s.today <= s.lastDay) return 0; // taken today
  // With seven rewards, a streak of 3 opens day 4, while 7 wraps to day 1. A streak beyond the
  // list, left from a longer series, also gives 1.
  if (s.today == s.lastDay + 1) return s.streak >= 1 && s.streak < count ? s.streak + 1 : 1; // the next day
  return 1; // a day left out: the series starts again
}

int DailyRewards::AvailableDay() const { return Available(Read()); }

int DailyRewards::ClaimedDays() const {
  const State s = Read();
  const int available = Available(s);
  if (available > 0) return available - 1;
  // After claiming day 4 nothing is open, so the streak itself, 4, is the count.
  return s.today <= s.lastDay ? s.streak : 0;
}

std::int64_t DailyRewards::SecondsToNextDay() const {
  const RewardTime::Now now = RewardTime::Read();
  return RewardTime::SecondsToNextDay(now.seconds, RewardClock::Now().utcOffsetSeconds);
}

bool DailyRewards::ClaimPrize() {
  const State s = Read();
  const int day = Available(s);
  if (day == 0) return false;
  // Stored and saved before the event is raised, so a listener that claims again finds nothing
  // open.
  engine::Prefs::SetInt(kLastDayKey, static_cast<int>(s.today));
  engine::Prefs::SetInt(kStreakKey, day);
  engine::Prefs::Save();
  onClaimPrize.Invoke(day);
  return true;
}

const Reward* DailyRewards::GetReward(int day) const {
  if (day < 1 || day > static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<std::size_t>(day - 1)];
}

void DailyRewards::Describe(engine::TypeBuilder<DailyRewards>& t) {
  t.Field("rewards", &DailyRewards::rewards).Field("onClaimPrize", &DailyRewards::onClaimPrize);
}

} // namespace rewards
