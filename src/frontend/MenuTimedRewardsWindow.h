#pragma once
// The menu's timed-reward window, whose claim step pays the reward itself: "keys" go to the
// pick-up count, everything else to the coin balance; then the menu's values are refreshed and
// the reward panel says what was got.

#include "platform/rewards/TimedRewardsWindow.h"

class MenuTimedRewardsWindow : public rewards::TimedRewardsWindow {
public:
  void Claim(int index) override;

  static void Describe(engine::TypeBuilder<MenuTimedRewardsWindow>& t) { DescribeWindow(t); }
};
