/*
 * Adds a reward callback to the shared ad flow: Show stores it, and WatchedToEnd queues it with
 * the configured reward.
 */
#include "platform/ads/RewardedVideo.h"

#include "platform/ads/AdNetwork.h"

namespace ads {

void RewardedVideo::Load(const std::string& unitId, const std::optional<LoadRequest>& request, LoadDone done) {
  LoadFormat(
      Format::Rewarded, unitId, request,
      [](const std::string& id, const AdNetworkConfig::Format& s) { return std::make_shared<RewardedVideo>(id, s); },
      [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        if (done) done(std::static_pointer_cast<RewardedVideo>(ad), std::move(error));
      });
}

void RewardedVideo::Show(Earned onEarned) {
  // Only the show that actually opens keeps its callback.
  if (CanShow() && !AdNetwork::Current().OnScreen()) onEarned_ = std::move(onEarned);
  Present();
  // Drops a callback stored for a show that failed, as with failToOpen. A second Show during the
  // ad keeps the first callback, because IsOnScreen is still true.
  if (!IsOnScreen()) onEarned_ = nullptr;
}

void RewardedVideo::WatchedToEnd() {
  // Emptying the member before raising the event limits a show to one payout.
  Earned earned = std::move(onEarned_);
  onEarned_ = nullptr;
  if (!earned) return;
  AdNetwork::Current().RaiseEvent([earned, reward = GetReward()] { earned(reward); });
}

} // namespace ads
