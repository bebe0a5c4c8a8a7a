/*
 * Keeps one opening time per reward and compares it with the time from RewardTime. SecondsLeft
 * does the reading and any repair, and ClaimReward relies on it before writing a new opening time.
 * Keys are built from the index, so reordering the rewards in scene data hands their running
 * timers to one another.
 */
#include "platform/rewards/TimedRewards.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/rewards/RewardTime.h"

namespace rewards {
namespace {

// Rounds up to whole seconds, so 0.5 waits 1. Zero, negative, infinite or NaN timers become 0,
// which leaves the reward claimable straight away.
std::int64_t TimerOf(const Reward& r) {
  return r.timerSeconds > 0 && std::isfinite(r.timerSeconds) ? static_cast<std::int64_t>(std::ceil(r.timerSeconds)) : 0;
}

} // namespace

const Reward* TimedRewards::GetReward(int index) const {
  if (index < 0 || index >= static_cast<int>(rewards.size())) return nullptr;
  return &rewards[static_cast<std::size_t>(index)];
}

std::int64_t TimedRewards::SecondsLeft(int index) const {
  const Reward* r = GetReward(index);
  if (!r) return -1;
  const RewardTime::Now now = RewardTime::Read();
  const std::string text = engine::Prefs::GetString(Key(index), "");
  if (text.empty()) return 0;
  std::int64_t readyAt = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), readyAt);
  const bool bad = ec != std::errc() || ptr != text.data() + text.size();
  if (bad || readyAt - now.seconds > TimerOf(*r)) {
    // Unreadable, from a clock that was badly wrong, or further off than the timer runs (a
    // shorter timer in newer data): one timer from now, paying nothing extra.
    readyAt = now.seconds + TimerOf(*r);
    // Has to be stored: otherwise each call would start again at a full timer and the wait would
    // never shrink.
    engine::Prefs::SetString(Key(index), std::to_string(readyAt));
  }
  return std::max<std::int64_t>(readyAt - now.seconds, 0);
}

bool TimedRewards::ClaimReward(int index) {
  const Reward* r = GetReward(index);
  // Comparing with 0 also turns away the -1 that stands for an unknown index.
  if (!r || SecondsLeft(index) != 0) return false;
  const RewardTime::Now now = RewardTime::Read();
  engine::Prefs::SetString(Key(index), std::to_string(now.seconds + TimerOf(*r)));
  // The new opening time is saved before listeners run, so claiming again from one finds the timer
  // already restarted, unless that timer is 0.
  engine::Prefs::Save();
  onClaimPrize.Invoke(index);
  return true;
}

void TimedRewards::Describe(engine::TypeBuilder<TimedRewards>& t) {
  t.Field("rewards", &TimedRewards::rewards).Field("onClaimPrize", &TimedRewards::onClaimPrize);
}

} // namespace rewards
