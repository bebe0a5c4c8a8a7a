/*
 * Maps the type names used in scene data to the reward component classes. The strings are the link
 * to that data, so renaming one here means changing the scenes too.
 */
#include "platform/rewards/RewardComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/rewards/DailyRewards.h"
#include "platform/rewards/DailyRewardsWindow.h"
#include "platform/rewards/TimedRewards.h"
#include "platform/rewards/TimedRewardsWindow.h"

namespace rewards {

void RegisterRewardComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<DailyRewards>("DailyRewards");
  r.Register<TimedRewards>("TimedRewards");
  r.Register<DailyRewardsWindow>("DailyRewardsWindow");
  r.Register<TimedRewardsWindow>("TimedRewardsWindow");
}

} // namespace rewards
