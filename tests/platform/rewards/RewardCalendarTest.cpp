// The reward calendars on a clock the test sets: the daily series over consecutive, missed and
// repeated days, timed rewards before and after their timers, and clocks turned back (or forward
// and back) that must not grant anything extra.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Prefs.h"
#include "platform/rewards/DailyRewards.h"
#include "platform/rewards/RewardClock.h"
#include "platform/rewards/RewardTime.h"
#include "platform/rewards/RewardWidgets.h"
#include "platform/rewards/TimedRewards.h"
#include "support/PlatformEngine.h"

namespace {

using rewards::RewardClock;

constexpr std::int64_t kDay = 86400;
// Noon, local time, on some day, in a zone two hours east of UTC.
constexpr int kOffset = 2 * 3600;
constexpr std::int64_t kNoon = 20000 * kDay + 12 * 3600 - kOffset;

class RewardCalendarTest : public ::testing::Test {
protected:
  testsupport::PlatformEngine h;
  std::int64_t now = kNoon;
  std::vector<int> claims;

  void SetUp() override {
    RewardClock::Set([this] { return RewardClock::Reading{now, kOffset}; });
  }
  void TearDown() override { RewardClock::Reset(); }

  rewards::DailyRewards& Daily(int days = 7) {
    auto* d = h->CreateObject("Daily")->AddComponent<rewards::DailyRewards>();
    for (int i = 1; i <= days; ++i) d->rewards.push_back({"coins", 100 * i, "", 0});
    d->onClaimPrize.AddListener([this](int day) { claims.push_back(day); });
    return *d;
  }
  rewards::TimedRewards& Timed() {
    auto* t = h->CreateObject("Timed")->AddComponent<rewards::TimedRewards>();
    t->rewards = {{"coins", 50, "", 600}, {"coins", 200, "", 3600}, {"keys", 3, "", 7200}};
    t->onClaimPrize.AddListener([this](int i) { claims.push_back(i); });
    return *t;
  }
};

TEST_F(RewardCalendarTest, DailySeriesFollowsConsecutiveMissedAndRepeatedDays) {
  rewards::DailyRewards& d = Daily(3);
  // (hours from the start, expected claim: series day or 0 for none)
  struct Step {
    double hours;
    int day;
  };
  const Step steps[] = {
      {0, 1},        // first claim ever: day 1
      {3, 0},        // same day again: nothing
      {11.9, 0},     // 23:54 local, still the same day
      {12.1, 2},     // 00:06 local the next day: day 2
      {36, 3},       // next day: day 3, the last
      {60, 1},       // after the last day the series starts again
      {60 + 24 * 2, 1}, // a day left out: back to day 1
      {60 + 24 * 3, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.hours);
    now = kNoon + static_cast<std::int64_t>(s.hours * 3600);
    claims.clear();
    EXPECT_EQ(d.AvailableDay(), s.day);
    EXPECT_EQ(d.ClaimPrize(), s.day != 0);
    EXPECT_EQ(claims, s.day ? std::vector<int>{s.day} : std::vector<int>{});
    EXPECT_EQ(d.AvailableDay(), 0);
  }
}

TEST_F(RewardCalendarTest, ClockTurnedBackOrForwardAndBackGrantsNothingExtra) {
  rewards::DailyRewards& d = Daily();
  rewards::TimedRewards& t = Timed();
  ASSERT_TRUE(d.ClaimPrize());
  ASSERT_TRUE(t.ClaimReward(0));
  // Back a day and a half: today's claim stays taken, the timer does not open early.
  now = kNoon - kDay - kDay / 2;
  EXPECT_EQ(d.AvailableDay(), 0);
  EXPECT_FALSE(t.IsClaimable(0));
  EXPECT_EQ(t.SecondsLeft(0), 600);
  // Forward two days: claims open (the clock cannot be told from a real one) ...
  now = kNoon + 2 * kDay;
  EXPECT_EQ(d.AvailableDay(), 1); // a day was left out
  ASSERT_TRUE(d.ClaimPrize());
  ASSERT_TRUE(t.ClaimReward(0));
  // ... and back to the real day: nothing more until the real time passes what was seen.
  now = kNoon + 3600;
  EXPECT_EQ(d.AvailableDay(), 0);
  EXPECT_EQ(t.SecondsLeft(0), 600);
  now = kNoon + 2 * kDay + 599;
  EXPECT_FALSE(t.IsClaimable(0));
  now = kNoon + 2 * kDay + 600;
  EXPECT_TRUE(t.IsClaimable(0));
  EXPECT_EQ(d.AvailableDay(), 0);
  now = kNoon + 3 * kDay;
  EXPECT_EQ(d.AvailableDay(), 2);
}

TEST_F(RewardCalendarTest, ABadlyWrongClockOnceDoesNotLockTheCalendarsOrPayTwice) {
  rewards::DailyRewards& d = Daily();
  rewards::TimedRewards& t = Timed();
  now = kNoon + 3000 * kDay; // years ahead
  ASSERT_TRUE(d.ClaimPrize());
  ASSERT_TRUE(t.ClaimReward(1));
  now = kNoon;
  EXPECT_EQ(t.SecondsLeft(1), 3600); // one timer from now
  EXPECT_EQ(d.AvailableDay(), 0);    // counted as taken today
  now = kNoon + kDay;
  EXPECT_EQ(d.AvailableDay(), 1);
}

TEST_F(RewardCalendarTest, TimedRewardsOpenWhenTheirTimersRunOut) {
  rewards::TimedRewards& t = Timed();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(t.IsClaimable(i)) << i; // never claimed: open
  ASSERT_TRUE(t.ClaimReward(1));
  EXPECT_EQ(claims, std::vector<int>{1});
  EXPECT_FALSE(t.ClaimReward(1));
  EXPECT_EQ(t.SecondsLeft(1), 3600);
  EXPECT_TRUE(t.IsClaimable(0)); // each reward has its own timer
  now += 3599;
  EXPECT_FALSE(t.IsClaimable(1));
  now += 1;
  EXPECT_TRUE(t.ClaimReward(1));
  EXPECT_EQ(t.SecondsLeft(1), 3600); // started again
  EXPECT_EQ(t.SecondsLeft(7), -1);
  EXPECT_FALSE(t.ClaimReward(7));
  // A timer further off than its length (data changed to a shorter one) counts from now.
  engine::Prefs::SetString("TimedRewardsReadyAt2", std::to_string(now + 999999));
  EXPECT_EQ(t.SecondsLeft(2), 7200);
  engine::Prefs::SetString("TimedRewardsReadyAt2", "garbage");
  EXPECT_EQ(t.SecondsLeft(2), 7200);
}

TEST(RewardTimeTest, LocalDaysAndCountdowns) {
  EXPECT_EQ(rewards::RewardTime::LocalDay(0, 0), 0);
  EXPECT_EQ(rewards::RewardTime::LocalDay(-1, 0), -1);
  EXPECT_EQ(rewards::RewardTime::LocalDay(kDay - 3600, 3600), 1); // 23:00 UTC is the next day an hour east
  EXPECT_EQ(rewards::RewardTime::SecondsToNextDay(kDay - 60, 0), 60);
  EXPECT_EQ(rewards::RewardWidgets::Countdown(3599), "59:59");
  EXPECT_EQ(rewards::RewardWidgets::Countdown(7322), "02:02:02");
}

} // namespace
