/*
 * Turns a claim event, which carries only a day number, into a payment. Enabling subscribes to a
 * calendar and remembers it, a claim looks up its reward in that same calendar, and disabling
 * unsubscribes and forgets it.
 */
#include "frontend/IntegrationDailyRewards.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/rewards/DailyRewards.h"
#include "progress/PlayerData.h"

void IntegrationDailyRewards::OnEnabled() {
  rewards::DailyRewards* cal = calendar ? calendar.Get() : GetEngine().FindComponent<rewards::DailyRewards>(true);
  if (!cal) return;
  engine::Ref<IntegrationDailyRewards> self(this);
  listener_ = cal->onClaimPrize.AddListener([self](int day) {
    if (IntegrationDailyRewards* glue = self.Get()) glue->OnClaimPrizeDailyRewards(day);
  });
  // Kept apart from `calendar`, which may be empty when the search supplied the calendar; both the
  // removal and the reward lookup need the one actually subscribed to.
  listening_ = cal;
}

void IntegrationDailyRewards::OnDisabled() {
  if (rewards::DailyRewards* cal = listening_.Get()) cal->onClaimPrize.RemoveListener(listener_);
  listening_.Reset();
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
  const rewards::DailyRewards* cal = listening_.Get();
  const rewards::Reward* reward = cal ? cal->GetReward(day) : nullptr;
  // No remembered calendar or no reward for the day means nothing is logged, paid or saved.
  if (!reward) return;
  engine::Log::Debug(reward->unit);
  engine::Log::Debug("my claimed reward  :" + std::to_string(reward->reward));
  progress::PlayerData::AddCurrency(reward->reward);
  engine::Prefs::SetInt(kRewardKey, engine::Prefs::GetInt(kRewardKey, 0) + reward->reward);
  engine::Prefs::Save();
}

void IntegrationDailyRewards::Describe(engine::TypeBuilder<IntegrationDailyRewards>& t) {
  t.Field("calendar", &IntegrationDailyRewards::calendar);
}
