#pragma once
// The daily series: one reward per consecutive local calendar day. The first claim takes day 1;
// a claim on the next calendar day takes the next day of the series; a day left out starts the
// series again at day 1; after the last day the series starts again too. One claim a day.
//
// Kept in the preference store: "DailyRewardsLastDay" (local day number of the last claim) and
// "DailyRewardsStreak" (the series day it took). Time comes from RewardTime, so a clock turned
// back never reopens a day already claimed.
//
// A claim raises onClaimPrize with the series day (1 = the first reward); the game pays it.

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/rewards/Reward.h"

namespace rewards {

class DailyRewards : public engine::Component {
public:
  static constexpr const char* kLastDayKey = "DailyRewardsLastDay";
  static constexpr const char* kStreakKey = "DailyRewardsStreak";

  std::vector<Reward> rewards;
  engine::Event<int> onClaimPrize;

  // The series day that can be claimed now (1..rewards.size()), or 0 when none can.
  int AvailableDay() const;
  // Series days already claimed in the running series (shown as taken).
  int ClaimedDays() const;
  // Seconds until the next local day begins (when the next claim opens).
  std::int64_t SecondsToNextDay() const;
  // Claims today's reward: records it, saves the store and raises onClaimPrize. False when
  // nothing can be claimed now.
  bool ClaimPrize();
  // The reward of series day `day` (1-based), or null.
  const Reward* GetReward(int day) const;

  static void Describe(engine::TypeBuilder<DailyRewards>& t);

private:
  struct State {
    std::int64_t today = 0;
    std::int64_t lastDay = -1; // none claimed yet
    int streak = 0;
  };
  State Read() const;
  int Available(const State& s) const;
};

} // namespace rewards
