#pragma once
// Pays each claimed daily reward in coins. While enabled it listens to the daily calendar's
// claim event (the calendar named in the scene data, else the first one in the scene) and, for
// the claimed day, adds the reward's amount to the coin balance and to the running total
// "MY_REWARD_KEY", saving the store at once.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace rewards {
class DailyRewards;
}

class IntegrationDailyRewards : public engine::Component {
public:
  // The running total of what the reward glue has paid; nothing reads it.
  static constexpr const char* kRewardKey = "MY_REWARD_KEY";

  engine::Ref<rewards::DailyRewards> calendar;

  void OnEnabled() override;
  void OnDisabled() override;

  void OnClaimPrizeDailyRewards(int day);

  static void Describe(engine::TypeBuilder<IntegrationDailyRewards>& t);

private:
  engine::Ref<rewards::DailyRewards> listening_;
  engine::ListenerId listener_ = 0;
};
