/*
 * Lists the timed rewards as rows with a picture, an amount, a countdown and a claim button, and
 * shows a panel after a successful claim. The rows are made on the first enable; Refresh then
 * finds their parts again through the panel's children instead of keeping pointers. A click runs
 * Claim with the row's index, which asks the calendar, fills the reward panel and refreshes the
 * rows.
 */
#include "platform/rewards/TimedRewardsWindow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/rewards/RewardWidgets.h"
#include "platform/rewards/TimedRewards.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rewards {
namespace {

constexpr double kRefreshSeconds = 0.25;
const glm::vec4 kReady{0.2f, 0.7f, 0.3f, 1.0f};
const glm::vec4 kWaiting{0.3f, 0.33f, 0.38f, 1.0f};

} // namespace

std::string TimedRewardsWindow::RewardText(const Reward& reward) {
  // An amount of 0 or less leaves the number out, for a reward whose unit text says it all.
  if (reward.reward > 0) return "You got " + std::to_string(reward.reward) + " " + reward.unit + "!";
  return "You got " + reward.unit + "!";
}

void TimedRewardsWindow::OnEnabled() {
  if (!built_) Build();
  Refresh();
}

void TimedRewardsWindow::OnFrame() {
  // Counts unscaled time, so the countdowns do not follow the game's time scale.
  sinceRefresh_ += engine::Time::UnscaledDeltaTime();
  if (sinceRefresh_ >= kRefreshSeconds) Refresh();
}

void TimedRewardsWindow::Build() {
  built_ = true;
  TimedRewards* cal = calendar.Get();
  engine::Object* panel = pnlRewards.Get();
  if (!cal || !panel) return;
  const int n = static_cast<int>(cal->rewards.size());
  engine::Ref<TimedRewardsWindow> self(this);
  for (int i = 0; i < n; ++i) {
    const Reward& r = cal->rewards[static_cast<std::size_t>(i)];
    // Rows run from the top down, as y grows upward: with four rewards, the first spans 0.75 to 1
    // and the last 0 to 0.25.
    const float y1 = 1.0f - static_cast<float>(i) / static_cast<float>(n), y0 = 1.0f - static_cast<float>(i + 1) / static_cast<float>(n);
    ui::Image& row = RewardWidgets::Picture(*panel, "timed" + std::to_string(i), "", {1, 1, 1, 0.06f}, {0, y0}, {1, y1}, 4.0f);
    engine::Object& o = row.GetObject();
    RewardWidgets::Picture(o, "imgTimedReward", r.sprite.empty() ? "circle" : r.sprite, {1, 0.85f, 0.2f, 1}, {0.02f, 0.15f},
                           {0.1f, 0.85f});
    ui::Text& what = RewardWidgets::Label(o, "txtTimedReward", std::to_string(r.reward) + " " + r.unit, 26, {0.12f, 0}, {0.45f, 1});
    what.alignment = ui::TextAlignment::Left;
    // Starts empty; Refresh finds this label by its name, so the two strings must match.
    RewardWidgets::Label(o, "txtTimer", "", 24, {0.45f, 0}, {0.7f, 1});
    ui::Button& claim = RewardWidgets::TextButton(o, "btnClaimTimed" + std::to_string(i), "Claim", kReady, {0.72f, 0.1f},
                                                  {0.98f, 0.9f});
    // The listener holds a Ref and checks it on each click rather than capturing a bare this, and
    // takes i by value because the loop variable is gone by then.
    claim.onClick.AddListener([self, i] {
      if (TimedRewardsWindow* w = self.Get()) w->Claim(i);
    });
  }
}

void TimedRewardsWindow::Refresh() {
  sinceRefresh_ = 0;
  TimedRewards* cal = calendar.Get();
  engine::Object* panel = pnlRewards.Get();
  if (!cal || !panel) return;
  int i = 0;
  for (engine::Transform* child : panel->GetTransform().Children()) {
    // The child's position serves as the reward index. A child beyond the last reward gets -1,
    // which shows as "00:00" with its button disabled.
    const long long left = cal->SecondsLeft(i);
    for (engine::Transform* part : child->Children()) {
      engine::Object& o = part->GetObject();
      if (o.Name() == "txtTimer") {
        if (auto* t = o.GetComponent<ui::Text>()) t->text = left == 0 ? "Ready!" : RewardWidgets::Countdown(left);
      } else if (auto* b = o.GetComponent<ui::Button>()) {
        b->interactable = left == 0;
        // The face is the image on the button's own object, so its colour changes together with
        // whether it can be pressed.
        if (auto* face = o.GetComponent<ui::Image>()) face->color = left == 0 ? kReady : kWaiting;
      }
    }
    ++i;
  }
}

void TimedRewardsWindow::ShowRewardPanel(const Reward& reward, const std::string& text) {
  if (ui::Image* img = imgReward.Get()) img->sprite = reward.sprite.empty() ? "circle" : reward.sprite;
  if (ui::Text* t = txtReward.Get()) t->text = text;
  if (engine::Object* p = rewardPanel.Get()) p->SetActive(true);
}

void TimedRewardsWindow::Claim(int index) {
  TimedRewards* cal = calendar.Get();
  if (!cal || !cal->ClaimReward(index)) return;
  // By now the calendar has saved the claim and raised onClaimPrize; the panel just reports it.
  if (const Reward* r = cal->GetReward(index)) ShowRewardPanel(*r, RewardText(*r));
  Refresh();
}

} // namespace rewards
