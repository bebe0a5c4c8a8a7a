#pragma once
// A full-screen video that pays a reward when watched to its end. The reward-earned callback
// given to Show runs (as an ad event) only then, before closed; leaving early pays nothing.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/FullScreenAd.h"
#include "platform/ads/Reward.h"

namespace ads {

class RewardedVideo : public FullScreenAd {
public:
  using LoadDone = std::function<void(std::shared_ptr<RewardedVideo>, std::optional<AdError>)>;
  using Earned = std::function<void(const Reward&)>;

  static void Load(const std::string& unitId, const std::optional<LoadRequest>& request, LoadDone done);
  void Show(Earned onEarned);
  Reward GetReward() const { return {Settings().rewardType, Settings().rewardAmount}; }

  RewardedVideo(std::string unitId, const AdNetworkConfig::Format& settings)
      : FullScreenAd(Format::Rewarded, std::move(unitId), settings) {}

protected:
  void WatchedToEnd() override;

private:
  Earned onEarned_;
};

} // namespace ads
