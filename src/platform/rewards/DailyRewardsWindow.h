#pragma once
// The daily series' window: a tile per day of the series (taken, today's, still to come), a
// line saying what can be claimed or how long until the next day opens, and the claim button.
// The tiles are built from the calendar's rewards the first time the window is shown; the
// window refreshes itself while it is shown.
//
// Scene data gives the calendar, the panel the tiles fill (side by side), the claim button and
// the status text; onClaimed runs after each claim (the game refreshes what it shows).

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

namespace rewards {

class DailyRewards;

class DailyRewardsWindow : public engine::Component {
public:
  engine::Ref<DailyRewards> calendar;
  engine::Ref<engine::Object> pnlDays;
  engine::Ref<ui::Button> btnClaim;
  engine::Ref<ui::Text> txtStatus;
  engine::Event<> onClaimed;

  void OnEnabled() override;
  void OnFrame() override;

  // Bound to the claim button: claims today's reward, if there is one.
  void Claim();
  void Refresh();

  static void Describe(engine::TypeBuilder<DailyRewardsWindow>& t);

private:
  void Build();

  bool built_ = false;
  double sinceRefresh_ = 0;
};

} // namespace rewards
