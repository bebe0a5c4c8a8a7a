#include "frontend/MenuTimedRewardsWindow.h"

#include "frontend/MainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/rewards/TimedRewards.h"
#include "progress/GlobalValue.h"

void MenuTimedRewardsWindow::Claim(int index) {
  rewards::TimedRewards* cal = calendar.Get();
  if (!cal || !cal->ClaimReward(index)) return; // raises the calendar's claim event
  const rewards::Reward* reward = cal->GetReward(index);
  if (!reward) return;
  ShowRewardPanel(*reward, "");
  using progress::GlobalValue;
  if (reward->unit.find("keys") != std::string::npos) GlobalValue::SetTotalGems(GlobalValue::TotalGems() + reward->reward);
  else GlobalValue::SetTotalCoins(GlobalValue::TotalCoins() + reward->reward);
  if (MainMenu* menu = GetEngine().FindComponent<MainMenu>()) menu->UpdateValues();
  ShowRewardPanel(*reward, RewardText(*reward));
  Refresh();
}
