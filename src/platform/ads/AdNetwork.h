#pragma once
// The ad network as the game sees it: a local stand-in with the operations, events, threads and
// failure modes of a mobile ad network, serving the game's own "house ads" (AdNetworkConfig says
// how). Ad objects (Interstitial, RewardedVideo, Banner) and the consent module stand on it.
//
// Threads: initialisation completes on the network's worker thread. Load completions and ad
// events are raised on that thread too, unless SetRaiseEventsOnMainThread(true) has been called:
// then they go through the main-thread executor and run at the start of a later frame. Either
// way an event is never raised inside the call that caused it. AdNetworkSystem drains the
// executor at the start of every frame and paces the worker at the end of it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdError.h"
#include "platform/ads/AdNetworkConfig.h"
#include "platform/ads/InitStatus.h"
#include "platform/ads/LoadRequest.h"
#include "platform/ads/MainThreadExecutor.h"
#include "platform/ads/RequestSettings.h"
#include "platform/device/BackgroundWorker.h"

namespace ads {

class Banner;
class FullScreenAd;

class AdNetwork {
public:
  // Published test units: they serve ads marked as test ads, for development builds.
  static constexpr const char* kTestBannerUnitId = "house-test/banner";
  static constexpr const char* kTestInterstitialUnitId = "house-test/interstitial";
  static constexpr const char* kTestRewardedUnitId = "house-test/rewarded";

  static AdNetwork& Current();
  // A fresh run: not initialised, nothing queued, no banners, options back to their defaults.
  void Reset();

  void SetRaiseEventsOnMainThread(bool on) { mainThreadEvents_ = on; }
  bool RaisesEventsOnMainThread() const { return mainThreadEvents_; }
  void SetRequestSettings(const RequestSettings& settings);
  RequestSettings GetRequestSettings() const;

  // Starts the network; `onComplete` runs on the worker thread once it is ready (at once, on the
  // worker, for a network already started). Loads before that fail.
  void Initialize(std::function<void(const InitStatus&)> onComplete);
  bool Initialized() const { return initialized_; }

  MainThreadExecutor& Executor() { return executor_; }
  device::BackgroundWorker& Worker() { return worker_; }

  // --- For the ad objects ---------------------------------------------------------------------
  // Raises an ad event as the option says: through the executor, or on the worker thread.
  void RaiseEvent(std::function<void()> event);
  // The server's answer to one load (worker thread): nothing when an ad is served.
  std::optional<AdError> Serve(const std::string& unitId, const std::optional<LoadRequest>& request,
                               const AdNetworkConfig::Format& settings);
  static bool IsTestUnit(const std::string& unitId);
  void RecordLoad(const std::string& format, const std::string& unitId);

  // Banners whose views exist (created and not yet destroyed), oldest first. As with a native
  // view, dropping the last reference to a banner does not take it off the screen: Destroy does.
  std::vector<std::shared_ptr<Banner>> LiveBanners() const { return banners_; }
  void AdoptBanner(std::shared_ptr<Banner> banner);
  void ReleaseBanner(const Banner* banner);
  // The full-screen ad on screen, if any (main thread).
  FullScreenAd* OnScreen() const { return onScreen_; }
  void SetOnScreen(FullScreenAd* ad) { onScreen_ = ad; }

  // Loads asked for since the last Reset, oldest first: what the game requested, for the
  // developer (also written to the debug log).
  struct LoadRecord {
    std::string format;
    std::string unitId;
  };
  std::vector<LoadRecord> Loads() const;

  // Engine system hooks (AdNetworkSystem).
  void FrameBegin() { executor_.Drain(); }
  void FrameEnd() { worker_.Pump(); }

private:
  AdNetwork() = default;
  double Roll(); // worker thread

  MainThreadExecutor executor_;
  device::BackgroundWorker worker_{"ad network"};
  std::atomic<bool> mainThreadEvents_{false};
  std::atomic<bool> initialized_{false};
  mutable std::mutex mutex_;
  bool initializing_ = false;
  std::vector<std::function<void(const InitStatus&)>> initWaiters_;
  RequestSettings requestSettings_;
  std::vector<LoadRecord> loads_;
  std::uint64_t rng_ = 0;
  bool rngSeeded_ = false;
  std::vector<std::shared_ptr<Banner>> banners_;
  FullScreenAd* onScreen_ = nullptr;
};

} // namespace ads
