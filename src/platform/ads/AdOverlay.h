#pragma once
// The full-screen "house ad" a shown interstitial or rewarded ad puts over the game: a backdrop,
// a title, a countdown in real time (ads run on while the game's time is frozen) and a close
// button. It closes itself at the end of the countdown; a rewarded one pays only then. The close
// button ends it early (for a rewarded one, without the reward). Headless runs have the same
// overlay without the drawing: tests and the built-in driver watch it or press its close button.
//
// It lives in the scene kept across loads, so a scene switch does not cut an ad short.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
class Text;
} // namespace ui

namespace ads {

class FullScreenAd;

class AdOverlay : public engine::Component {
public:
  engine::Ref<ui::Text> txtTitle;
  engine::Ref<ui::Text> txtCountdown;
  engine::Ref<ui::Button> btnClose;

  // The overlay on screen, if any.
  static AdOverlay* Showing() { return showing_.Get(); }
  // Builds the overlay for `ad` in the current engine and starts its countdown.
  static AdOverlay* Open(std::shared_ptr<FullScreenAd> ad);

  double RemainingSeconds() const;
  bool IsRewarded() const;
  // What the close button does.
  void Close() { Finish(false); }

  void OnDestroyed() override;
  static void Describe(engine::TypeBuilder<AdOverlay>& t);

private:
  void Finish(bool watchedToEnd);
  void ShowRemaining(double seconds);
  engine::Sequence Countdown();

  std::shared_ptr<FullScreenAd> ad_;
  double endsAt_ = 0;
  bool finished_ = false;
  static inline engine::Ref<AdOverlay> showing_;
};

} // namespace ads
