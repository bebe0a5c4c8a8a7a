#pragma once
// What interstitial and rewarded ads share: a loaded ad that can be shown once, on a full-screen
// overlay (AdOverlay), and two events: the overlay closed, or it failed to open. Events are raised
// through AdNetwork::RaiseEvent, never inside the call that caused them.
//
// States: ready (loaded, can show) -> on screen -> used (closed; cannot show again), or
// destroyed (an ad on screen is destroyed once it has closed, its events raised as usual).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdError.h"
#include "platform/ads/AdNetworkConfig.h"
#include "platform/ads/LoadRequest.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

namespace ads {

class AdOverlay;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
  enum class Format { Interstitial, Rewarded };
  enum class State { Ready, OnScreen, Used, Destroyed };

  virtual ~FullScreenAd() = default;
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  engine::Event<> closed;
  engine::Event<const AdError&> failedToOpen;

  const std::string& UnitId() const { return unitId_; }
  Format GetFormat() const { return format_; }
  State GetState() const { return state_; }
  bool IsTestAd() const { return testAd_; }
  bool CanShow() const { return state_ == State::Ready; }
  bool IsOnScreen() const { return state_ == State::OnScreen; }
  bool IsDestroyed() const { return state_ == State::Destroyed || destroyWhenClosed_; }
  void Destroy();

  const AdNetworkConfig::Format& Settings() const { return settings_; }

protected:
  FullScreenAd(Format format, std::string unitId, const AdNetworkConfig::Format& settings);

  using Made = std::function<std::shared_ptr<FullScreenAd>(const std::string& unitId, const AdNetworkConfig::Format&)>;
  using Done = std::function<void(std::shared_ptr<FullScreenAd>, std::optional<AdError>)>;
  // Asks the network for an ad of `format`; `done` gets the ad or the error, as an ad event.
  static void LoadFormat(Format format, const std::string& unitId, const std::optional<LoadRequest>& request, Made make,
                         Done done);

  // Puts the ad on screen, or raises failedToOpen.
  void Present();
  // The overlay ran to its end (a rewarded ad pays here), before closed is raised.
  virtual void WatchedToEnd() {}

private:
  friend class AdOverlay;
  void OverlayEnded(bool watchedToEnd);

  Format format_;
  std::string unitId_;
  AdNetworkConfig::Format settings_;
  bool testAd_ = false;
  State state_ = State::Ready;
  bool destroyWhenClosed_ = false;
  engine::Ref<AdOverlay> overlay_;
};

} // namespace ads
