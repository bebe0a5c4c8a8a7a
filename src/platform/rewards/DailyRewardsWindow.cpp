/*
 * Draws the daily series as a row of tiles and keeps their colours, the claim button and the
 * status line in step with the calendar. Enabling the window builds the tiles once and refreshes
 * them; after that OnFrame refreshes on a short timer. A claim goes to the calendar first, then to
 * the onClaimed listeners, then back through Refresh. Build and Refresh share an unwritten rule:
 * the panel's children stand in series order.
 */
#include "platform/rewards/DailyRewardsWindow.h"

#include <string>

#include "platform/engine/Time.h"
#include "platform/rewards/DailyRewards.h"
#include "platform/rewards/RewardWidgets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rewards {
namespace {

const glm::vec4 kTaken{0.2f, 0.5f, 0.3f, 1.0f};
const glm::vec4 kToday{1.0f, 0.6f, 0.1f, 1.0f};
const glm::vec4 kLater{0.25f, 0.28f, 0.34f, 1.0f};
// Four refreshes a second keep a countdown in whole seconds looking smooth without querying the
// store on each frame.
constexpr double kRefreshSeconds = 0.25;

} // namespace

void DailyRewardsWindow::OnEnabled() {
  if (!built_) Build();
  Refresh();
}

void DailyRewardsWindow::OnFrame() {
  sinceRefresh_ += engine::Time::UnscaledDeltaTime();
  if (sinceRefresh_ >= kRefreshSeconds) Refresh();
}

void DailyRewardsWindow::Build() {
  built_ = true;
  DailyRewards* cal = calendar.Get();
  engine::Object* panel = pnlDays.Get();
  if (!cal || !panel) return;
  const int n = static_cast<int>(cal->rewards.size());
  for (int i = 0; i < n; ++i) {
    const Reward& r = cal->rewards[static_cast<std::size_t>(i)];
    // Each tile takes an equal share of the panel's width: with five rewards, the second spans 0.2
    // to 0.4.
    const float x0 = static_cast<float>(i) / static_cast<float>(n), x1 = static_cast<float>(i + 1) / static_cast<float>(n);
    ui::Image& tile = RewardWidgets::Picture(*panel, "day" + std::to_string(i + 1), "", kLater, {x0, 0}, {x1, 1}, 5.0f);
    engine::Object& o = tile.GetObject();
    RewardWidgets::Label(o, "txtDay", "Day " + std::to_string(i + 1), 20, {0, 0.75f}, {1, 1});
    RewardWidgets::Picture(o, "imgReward", r.sprite.empty() ? "circle" : r.sprite, {1, 0.85f, 0.2f, 1}, {0.2f, 0.3f}, {0.8f, 0.72f});
    RewardWidgets::Label(o, "txtAmount", std::to_string(r.reward) + " " + r.unit, 18, {0, 0}, {1, 0.28f});
  }
}

void DailyRewardsWindow::Refresh() {
  // Restarting the wait here means a refresh from Claim or OnEnabled also postpones the timed one.
  sinceRefresh_ = 0;
  DailyRewards* cal = calendar.Get();
  if (!cal) return;
  const int available = cal->AvailableDay();
  const int taken = cal->ClaimedDays();
  if (engine::Object* panel = pnlDays.Get()) {
    int day = 0;
    for (engine::Transform* child : panel->GetTransform().Children()) {
      // Days are counted by position, so any other child put in the panel would shift the colours
      // of the tiles after it.
      ++day;
      // With day 4 open and 3 taken, tiles 1 to 3 get kTaken, 4 gets kToday and the rest kLater.
      // When nothing is open, available is 0 and matches no tile, as days start at 1.
      if (auto* tile = child->GetObject().GetComponent<ui::Image>())
        tile->color = day == available ? kToday : day <= taken ? kTaken : kLater;
    }
  }
  if (ui::Button* b = btnClaim.Get()) b->interactable = available > 0;
  if (ui::Text* t = txtStatus.Get()) {
    if (available > 0) {
      const Reward* r = cal->GetReward(available);
      t->text = "Day " + std::to_string(available) + ": " + std::to_string(r ? r->reward : 0) + " " + (r ? r->unit : "") +
                " are waiting for you!";
    } else {
      t->text = "Come back tomorrow: the next reward opens in " + RewardWidgets::Countdown(cal->SecondsToNextDay()) + ".";
    }
  }
}

void DailyRewardsWindow::Claim() {
  DailyRewards* cal = calendar.Get();
  // A refused claim leaves the window as it is and does not raise onClaimed.
  if (!cal || !cal->ClaimPrize()) return;
  onClaimed.Invoke();
  Refresh();
}

void DailyRewardsWindow::Describe(engine::TypeBuilder<DailyRewardsWindow>& t) {
  t.Field("calendar", &DailyRewardsWindow::calendar)
      .Field("pnlDays", &DailyRewardsWindow::pnlDays)
      .Field("btnClaim", &DailyRewardsWindow::btnClaim)
      .Field("txtStatus", &DailyRewardsWindow::txtStatus)
      .Field("onClaimed", &DailyRewardsWindow::onClaimed);
  t.Method("Claim", &DailyRewardsWindow::Claim).Method("Refresh", &DailyRewardsWindow::Refresh);
}

} // namespace rewards
