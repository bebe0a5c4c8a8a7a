#pragma once
// Timed rewards: each reward can be claimed when its timer has run out; a claim starts its timer
// again. A reward never claimed can be claimed at once.
//
// Kept in the preference store: "TimedRewardsReadyAt<i>" (the time reward i opens, in seconds
// since the epoch, as text). Time comes from RewardTime, so a clock turned back never opens a
// reward early; a stored opening further away than the reward's own timer (left from a clock
// that was badly wrong) counts as one timer from now.
//
// A claim raises onClaimPrize with the reward's index (0 = the first).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/rewards/Reward.h"

namespace rewards {

class TimedRewards : public engine::Component {
public:
  static constexpr const char* kReadyAtKey = "TimedRewardsReadyAt";

  std::vector<Reward> rewards;
  engine::Event<int> onClaimPrize;

  bool IsClaimable(int index) const { return SecondsLeft(index) == 0; }
  // Seconds until reward `index` opens (0 when it can be claimed; -1 for no such reward).
  std::int64_t SecondsLeft(int index) const;
  // Records the claim, restarts the reward's timer, saves the store and raises onClaimPrize.
  // False when the reward is not there or its timer is still running.
  bool ClaimReward(int index);
  const Reward* GetReward(int index) const;

  static void Describe(engine::TypeBuilder<TimedRewards>& t);

private:
  static std::string Key(int index) { return kReadyAtKey + std::to_string(index); }
};

} // namespace rewards
