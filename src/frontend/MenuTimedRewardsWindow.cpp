#include "frontend/MenuTimedRewardsWindow.h"

#include "frontend/MainMenu.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/rewards/TimedRewards.h"
#include "progress/GlobalValue.h"
#include "progress/PlayerData.h"

void MenuTimedRewardsWindow::Claim(int index) {
  rewards::TimedRewards* cal = calendar.Get();
  if (!cal || !cal->ClaimReward(index)) return; // raises the calendar's claim event
  const rewards::Reward* reward = cal->GetReward(index);
  if (!reward) return;
  ShowRewardPanel(*reward, "");
  using progress::GlobalValue;
  // Additions the stores make in the file, so nothing granted elsewhere meanwhile is lost.
  if (reward->unit.find("keys") != std::string::npos) engine::Prefs::AddInt(GlobalValue::Gems, reward->reward);
  else progress::PlayerData::AddCurrency(reward->reward);
  if (MainMenu* menu = GetEngine().FindComponent<MainMenu>()) menu->UpdateValues();
  ShowRewardPanel(*reward, RewardText(*reward));
  Refresh();
}
