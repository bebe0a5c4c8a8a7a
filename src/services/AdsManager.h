#pragma once
// The one service through which the game requests, holds and shows ads: a banner, an
// interstitial and a rewarded video. It initialises the ad network once before its first frame
// (when the device is online and has more than minMemory megabytes), keeps at most one loaded
// interstitial and one loaded rewarded ad ready, reloads each a set delay (scaled game time)
// after it has been watched, and creates, hides and destroys the banner. Reached through
// AdsManager::Ins().
//
// Callbacks: the rewarded one runs at most once per ShowRewardAd, only when the reward has been
// earned, on the main thread in a later frame, never inside ShowRewardAd. The interstitial one
// runs once when the interstitial closes; after a failed open it stays stored for the next close.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/Banner.h"
#include "platform/ads/Interstitial.h"
#include "platform/ads/LoadRequest.h"
#include "platform/ads/RewardedVideo.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "services/AdUnits.h"
#include "services/BannerPosition.h"
#include "services/BannerStyle.h"
#include "services/Singleton.h"

class AdsManager : public Singleton<AdsManager> {
public:
  // The "no video available" panel; callers show it when no ad is ready.
  engine::Ref<engine::Object> AdloadError;
  AdUnits adUnits;
  std::shared_ptr<ads::Interstitial> _adInterstitial;
  std::shared_ptr<ads::RewardedVideo> _adReward;
  // The most recently created banner.
  std::shared_ptr<ads::Banner> _adBanner;
  // Megabytes of system memory a device must exceed to get ads.
  int minMemory = 1024;
  // Runs when the interstitial now on screen closes.
  std::function<void()> _intAdCallback;

  bool IsNetworkAvailable() const;
  bool IsDeviceEligible() const;
  bool CanShowAds() const;
  bool IsIntAdLoaded() const;
  bool IsRewardAdLoaded() const;

  void OnStarted() override;
  // Replaces the singleton's destruction step: the banner and the interstitial go, the rewarded
  // ad is left alone.
  void OnDestroyed() override;

  void InitAds();
  void LoadAds();
  std::optional<ads::LoadRequest> CreateAdRequest() const;
  void ShowBannerAd(BannerStyle bannerStyle, BannerPosition bannerPosition);
  void HideBannerAd();
  void DestroyBannerAd();
  void RequestInterstitialAd();
  void ShowInterstitialAd(std::function<void()> callback);
  void DestroyInterstitialAd();
  void RequestRewardAd();
  void ShowRewardAd(std::function<void()> callback);
  void RegisterEventHandlers(ads::Interstitial& ad);
  void RegisterEventHandlers(ads::RewardedVideo& ad);
  void DebugMsg(const std::string& msg) const;
  void DebugMsgError(const std::string& msg) const;

  static void Describe(engine::TypeBuilder<AdsManager>& t);
};
