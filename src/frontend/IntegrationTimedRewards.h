#pragma once
// Pays each claimed timed reward in coins, as IntegrationDailyRewards does for the daily
// series, and logs the balance after. The shipped menu does not place it: its timed-reward
// window pays claims itself (MenuTimedRewardsWindow), so a claim is paid once.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace rewards {
class TimedRewards;
}

class IntegrationTimedRewards : public engine::Component {
public:
  engine::Ref<rewards::TimedRewards> calendar;

  void OnEnabled() override;
  void OnDisabled() override;

  void OnClaimPrizeTimedRewards(int index);

  static void Describe(engine::TypeBuilder<IntegrationTimedRewards>& t);

private:
  engine::Ref<rewards::TimedRewards> listening_;
  engine::ListenerId listener_ = 0;
};
