/*
 * Puts a full-screen ad over the game and tells the ad once how it ended. Open builds the widgets,
 * takes a share in the ad, sets the end time and starts the Countdown sequence. The countdown, the
 * close button, the early-close timer and destruction from outside all lead to Finish, where
 * finished_ lets only the first one through. The static showing_ refers to the overlay opened
 * last, until that one finishes.
 */
#include "platform/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/FullScreenAd.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/MenuNavigation.h"
#include "platform/ui/Text.h"

namespace ads {
namespace {

// A child widget pinned to the overlay by anchors (fractions of the screen) and pixel offsets.
template <class W>
W* AddWidget(engine::Object& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
             glm::vec2 offsetMin = {0, 0}, glm::vec2 offsetMax = {0, 0}) {
  // Created in the parent's scene, so the children stay with an overlay that is kept across scene
  // loads.
  engine::Object* o = parent.GetEngine().CreateObject(name, parent.GetScene());
  o->GetTransform().SetParent(&parent.GetTransform(), false);
  W* w = o->AddComponent<W>();
  w->anchorMin = anchorMin;
  w->anchorMax = anchorMax;
  w->offsetMin = offsetMin;
  w->offsetMax = offsetMax;
  return w;
}

} // namespace

AdOverlay* AdOverlay::Open(std::shared_ptr<FullScreenAd> ad) {
  engine::Engine& engine = engine::Engine::Current();
  engine::Object* root = engine.CreateObject("AdOverlay");
  root->KeepAcrossScenes();
  auto* backdrop = root->AddComponent<ui::Image>();
  backdrop->color = {0.04f, 0.05f, 0.08f, 0.97f};

  AdOverlay* overlay = root->AddComponent<AdOverlay>();
  overlay->ad_ = std::move(ad);
  // The parameter has been moved from, so the ad is read through the overlay's own pointer from
  // here on.
  const FullScreenAd& a = *overlay->ad_;

  ui::Text* title = AddWidget<ui::Text>(*root, "Title", {0.1f, 0.55f}, {0.9f, 0.8f});
  title->fontSize = 48;
  title->alignment = ui::TextAlignment::Center;
  title->text = std::string(a.IsTestAd() ? "Test ad" : "Citydrive") + " - " +
                (a.GetFormat() == FullScreenAd::Format::Rewarded ? "watch to the end for your reward" : "thanks for playing");
  overlay->txtTitle = title;

  ui::Text* countdown = AddWidget<ui::Text>(*root, "Countdown", {0.1f, 0.3f}, {0.9f, 0.45f});
  countdown->fontSize = 32;
  countdown->alignment = ui::TextAlignment::Center;
  overlay->txtCountdown = countdown;

  // Both anchors sit in the top right corner, so the offsets alone give the size: from -88 to -24
  // is a 64 pixel square, 24 pixels in from each edge.
  auto* closeImage = AddWidget<ui::Image>(*root, "Close", {1.0f, 1.0f}, {1.0f, 1.0f}, {-88.0f, -88.0f}, {-24.0f, -24.0f});
  closeImage->color = {0.85f, 0.85f, 0.85f, 1.0f};
  engine::Object& closeObject = closeImage->GetObject();
  ui::Button* close = closeObject.AddComponent<ui::Button>();
  ui::Text* cross = AddWidget<ui::Text>(closeObject, "Label", {0, 0}, {1, 1});
  cross->text = "X";
  cross->fontSize = 40;
  cross->alignment = ui::TextAlignment::Center;
  cross->color = {0.1f, 0.1f, 0.1f, 1.0f};
  cross->raycastTarget = false;
  // The callbacks hold a Ref instead of a plain pointer, because they may run after the overlay
  // has gone.
  engine::Ref<AdOverlay> self(overlay);
  close->onClick.AddListener([self] {
    if (AdOverlay* o = self.Get()) o->Close();
  });
  overlay->btnClose = close;
  // Escape or pad B closes it, as the close button does.
  root->AddComponent<ui::MenuNavigation>()->backButton = close;

  overlay->endsAt_ = engine::Time::RealNow() + std::max(0.0, a.Settings().durationSeconds);
  showing_ = overlay;
  // A negative value, the default of -1 included, schedules nothing. With 3 the ad ends three
  // seconds in without a reward; a value beyond the duration has no effect, as the countdown has
  // finished the overlay by then.
  if (a.Settings().earlyCloseSeconds >= 0)
    overlay->Invoke([self] { if (AdOverlay* o = self.Get()) o->Finish(false); }, a.Settings().earlyCloseSeconds, true);
  overlay->StartSequence(overlay->Countdown());
  return overlay;
}

double AdOverlay::RemainingSeconds() const { return std::max(0.0, endsAt_ - engine::Time::RealNow()); }

bool AdOverlay::IsRewarded() const { return ad_ && ad_->GetFormat() == FullScreenAd::Format::Rewarded; }

void AdOverlay::ShowRemaining(double seconds) {
  ui::Text* t = txtCountdown.Get();
  if (!t) return;
  // Rounds up, so 4.2 seconds left reads "5 s". The small subtraction keeps rounding noise from
  // adding a second: 3.0000000001 still reads "3 s".
  const int whole = static_cast<int>(std::ceil(seconds - 1e-9));
  t->text = (IsRewarded() ? "Reward in " : "Closes in ") + std::to_string(whole) + " s";
}

engine::Sequence AdOverlay::Countdown() {
  for (;;) {
    const double left = RemainingSeconds();
    ShowRemaining(left);
    if (left <= 1e-9) {
      Finish(true);
      co_return;
    }
    // The last wait is cut to what is left: with 2.5 seconds to go the waits are about 1, 1 and
    // 0.5. The time is measured afresh on each pass, so late wake-ups do not add up.
    co_await engine::WaitRealSeconds{std::min(1.0, left)};
  }
}

void AdOverlay::Finish(bool watchedToEnd) {
  if (finished_) return;
  // Set before Destroy, since OnDestroyed calls Finish again unless the flag is already up.
  finished_ = true;
  if (showing_.Get() == this) showing_.Reset();
  // Moved to a local so the ad outlives this component's hold on it. It is told last, when
  // showing_ no longer refers to this overlay, so its handlers do not find the finished one there.
  std::shared_ptr<FullScreenAd> ad = std::move(ad_);
  GetEngine().Destroy(&GetObject());
  if (ad) ad->OverlayEnded(watchedToEnd);
}

void AdOverlay::OnDestroyed() {
  // Taken away by something else (the end of the run): the ad counts as closed early.
  if (!finished_) Finish(false);
}

void AdOverlay::Describe(engine::TypeBuilder<AdOverlay>& t) {
  t.Field("txtTitle", &AdOverlay::txtTitle).Field("txtCountdown", &AdOverlay::txtCountdown).Field("btnClose", &AdOverlay::btnClose);
  t.Method("Close", &AdOverlay::Close);
}

} // namespace ads
