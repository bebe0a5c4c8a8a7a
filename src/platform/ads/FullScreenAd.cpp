/*
 * Carries a full-screen ad from load to close. LoadFormat waits out the configured latency on the
 * network's worker, then hands the caller a new ad or an error. Present claims the network's
 * single on-screen slot and opens an overlay, which reports back through OverlayEnded to free the
 * slot. Results and events go through RaiseEvent, whose lambdas hold the ad by shared_ptr so it
 * outlives the wait.
 */
#include "platform/ads/FullScreenAd.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/AdOverlay.h"

namespace ads {

FullScreenAd::FullScreenAd(Format format, std::string unitId, const AdNetworkConfig::Format& settings)
    : format_(format), unitId_(std::move(unitId)), settings_(settings), testAd_(AdNetwork::IsTestUnit(unitId_)) {}

void FullScreenAd::LoadFormat(Format format, const std::string& unitId, const std::optional<LoadRequest>& request,
                              Made make, Done done) {
  AdNetwork& network = AdNetwork::Current();
  const AdNetworkConfig config = AdNetworkConfig::Load();
  const AdNetworkConfig::Format settings = format == Format::Rewarded ? config.rewarded : config.interstitial;
  network.RecordLoad(format == Format::Rewarded ? "rewarded" : "interstitial", unitId);
  // The job owns copies of the unit id, request and settings, because the caller's references may
  // be gone when the latency has passed.
  network.Worker().After(settings.latencySeconds, [unitId, request, settings, make = std::move(make),
                                                   done = std::move(done)] {
    AdNetwork& net = AdNetwork::Current();
    if (const std::optional<AdError> error = net.Serve(unitId, request, settings)) {
      net.RaiseEvent([done, e = *error] {
        if (done) done(nullptr, e);
      });
      return;
    }
    std::shared_ptr<FullScreenAd> ad = make(unitId, settings);
    net.RaiseEvent([done, ad] {
      if (done) done(ad, std::nullopt);
    });
  });
}

void FullScreenAd::Present() {
  AdNetwork& network = AdNetwork::Current();
  std::optional<AdError> error;
  // The first matching test picks the error: a used ad reports kAlreadyUsed even while another ad
  // is on screen, and so does an ad that is itself showing.
  if (state_ == State::Destroyed) error = AdError{AdError::kAlreadyUsed, "The ad has been destroyed."};
  else if (state_ != State::Ready) error = AdError{AdError::kAlreadyUsed, "The ad has already been shown."};
  else if (network.OnScreen()) error = AdError{AdError::kBusy, "Another full-screen ad is on screen."};
  else if (settings_.failToOpen) error = AdError{AdError::kInternal, "The ad could not be presented."};
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  if (error) {
    network.RaiseEvent([self, e = *error] { self->failedToOpen.Invoke(e); });
    return;
  }
  // State and slot are taken before the overlay opens, since OverlayEnded ignores an ad that is
  // not OnScreen.
  state_ = State::OnScreen;
  network.SetOnScreen(this);
  overlay_ = AdOverlay::Open(self);
}

void FullScreenAd::OverlayEnded(bool watchedToEnd) {
  // The first report moves the state off OnScreen, so a repeated one cannot pay or raise closed
  // twice for the same show.
  if (state_ != State::OnScreen) return;
  state_ = destroyWhenClosed_ ? State::Destroyed : State::Used;
  AdNetwork& network = AdNetwork::Current();
  if (network.OnScreen() == this) network.SetOnScreen(nullptr);
  if (watchedToEnd) WatchedToEnd();
  std::shared_ptr<FullScreenAd> self = shared_from_this();
  network.RaiseEvent([self] { self->closed.Invoke(); });
}

void FullScreenAd::Destroy() {
  // The player is never cut off in the middle of an ad: one on screen runs to its close (and
  // raises its events), then it is gone.
  if (state_ == State::OnScreen) destroyWhenClosed_ = true;
  else state_ = State::Destroyed;
}

} // namespace ads
