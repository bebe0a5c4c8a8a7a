/*
 * Follows the same cycle as the daily version, with a reward index in place of a day: subscribe on
 * enable, pay on each claim, unsubscribe on disable. The calendar subscribed to is remembered,
 * since the claim handler fetches the reward from it.
 */
#include "frontend/IntegrationTimedRewards.h"

#include <string>

#include "frontend/IntegrationDailyRewards.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/rewards/TimedRewards.h"
#include "progress/PlayerData.h"

void IntegrationTimedRewards::OnEnabled() {
  rewards::TimedRewards* cal = calendar ? calendar.Get() : GetEngine().FindComponent<rewards::TimedRewards>(true);
  if (!cal) return;
  // The listener holds a reference that it tests on each call, so a claim arriving after this
  // component is gone is ignored.
  engine::Ref<IntegrationTimedRewards> self(this);
  listener_ = cal->onClaimPrize.AddListener([self](int index) {
    if (IntegrationTimedRewards* glue = self.Get()) glue->OnClaimPrizeTimedRewards(index);
  });
  listening_ = cal;
}

void IntegrationTimedRewards::OnDisabled() {
  if (rewards::TimedRewards* cal = listening_.Get()) cal->onClaimPrize.RemoveListener(listener_);
  listening_.Reset();
}

void IntegrationTimedRewards::OnClaimPrizeTimedRewards(int index) {
  const rewards::TimedRewards* cal = listening_.Get();
  const rewards::Reward* reward = cal ? cal->GetReward(index) : nullptr;
  if (!reward) return;
  engine::Log::Debug(reward->unit);
  engine::Log::Debug("my claimed reward  :" + std::to_string(reward->reward));
  progress::PlayerData::AddCurrency(reward->reward);
  engine::Log::Debug("currency after reward  :" + std::to_string(progress::PlayerData::GetCurrency()));
  // Both reward components add to one stored total under this key: a daily 200 followed by a timed
  // 50 raises it by 250.
  const char* key = IntegrationDailyRewards::kRewardKey;
  engine::Prefs::SetInt(key, engine::Prefs::GetInt(key, 0) + reward->reward);
  engine::Prefs::Save();
}

void IntegrationTimedRewards::Describe(engine::TypeBuilder<IntegrationTimedRewards>& t) {
  t.Field("calendar", &IntegrationTimedRewards::calendar);
}
