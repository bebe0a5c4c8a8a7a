#pragma once
// The timed rewards' window: a row per reward with what it gives, its timer (or "Ready!") and
// a claim button that works once the timer has run out; after a claim, the reward panel shows
// the reward's picture and what was got. Rows are built from the calendar's rewards the first
// time the window is shown; the window refreshes itself while it is shown.
//
// Claim is the window's claim step: this one claims at the calendar and shows the reward
// panel. A game that pays rewards itself replaces the step by deriving and overriding Claim
// (its class then carries the same fields: DescribeWindow).

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/rewards/TimedRewards.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rewards {

class TimedRewardsWindow : public engine::Component {
public:
  engine::Ref<TimedRewards> calendar;
  // Where the rows go, one under another.
  engine::Ref<engine::Object> pnlRewards;
  // Shown after a claim, with the reward's picture and a line of text.
  engine::Ref<engine::Object> rewardPanel;
  engine::Ref<ui::Image> imgReward;
  engine::Ref<ui::Text> txtReward;

  void OnEnabled() override;
  void OnFrame() override;

  // The claim step, run when the player claims reward `index` in the window.
  virtual void Claim(int index);
  void Refresh();

  static void Describe(engine::TypeBuilder<TimedRewardsWindow>& t) { DescribeWindow(t); }

  // "You got 200 coins!" (or "You got keys!" for an amount of 0).
  static std::string RewardText(const Reward& reward);

protected:
  // Shows the reward panel with the reward's picture and `text`.
  void ShowRewardPanel(const Reward& reward, const std::string& text);

  template <class T>
  static void DescribeWindow(engine::TypeBuilder<T>& t) {
    t.Field("calendar", &TimedRewardsWindow::calendar)
        .Field("pnlRewards", &TimedRewardsWindow::pnlRewards)
        .Field("rewardPanel", &TimedRewardsWindow::rewardPanel)
        .Field("imgReward", &TimedRewardsWindow::imgReward)
        .Field("txtReward", &TimedRewardsWindow::txtReward);
    t.Method("Refresh", &TimedRewardsWindow::Refresh);
  }

private:
  void Build();

  bool built_ = false;
  double sinceRefresh_ = 0;
};

} // namespace rewards
