/*
 * Runs the ad cycle: start-up initialises the network, its completion leads to LoadAds, and each
 * loaded ad is held until it is shown. Closing an ad schedules the next request, which replaces
 * the watched one. Requests and shows first pass CanShowAds, which is evaluated anew at each call.
 * Network callbacks hold a Ref to the manager and resolve it when they run, because they can
 * outlive it.
 */
#include "services/AdsManager.h"

#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerSize.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Log.h"

namespace {

ads::BannerAnchor AnchorOf(BannerPosition p) {
  switch (p) {
    case BannerPosition::Top: return ads::BannerAnchor::Top;
    case BannerPosition::Bottom: return ads::BannerAnchor::Bottom;
    case BannerPosition::TopLeft: return ads::BannerAnchor::TopLeft;
    case BannerPosition::TopRight: return ads::BannerAnchor::TopRight;
    case BannerPosition::BottomLeft: return ads::BannerAnchor::BottomLeft;
    case BannerPosition::BottomRight: return ads::BannerAnchor::BottomRight;
    case BannerPosition::Center: return ads::BannerAnchor::Center;
  }
  // Reached only by a value outside the enumerators, such as a cast integer; the switch covers
  // each named position.
  return ads::BannerAnchor::Top;
}

// Gives empty text when there is no error, since the load completions also report a missing ad
// that came without one.
std::string TextOf(const std::optional<ads::AdError>& error) { return error ? error->ToString() : std::string(); }

} // namespace

// --- Gates -----------------------------------------------------------------------------------

bool AdsManager::IsNetworkAvailable() const {
  return device::DeviceInfo::InternetReachability() != device::NetworkReachability::NotReachable;
}

// The comparison is strict: with minMemory at 1024, a device reporting 1024 gets no ads and one
// reporting 1025 does.
bool AdsManager::IsDeviceEligible() const { return device::DeviceInfo::SystemMemorySize() > minMemory; }

bool AdsManager::CanShowAds() const { return IsNetworkAvailable() && IsDeviceEligible(); }

// The pointer is empty until a load succeeds and again after DestroyInterstitialAd. A held ad may
// still refuse to show, so both tests are needed.
bool AdsManager::IsIntAdLoaded() const { return _adInterstitial && _adInterstitial->CanShow(); }

bool AdsManager::IsRewardAdLoaded() const { return _adReward && _adReward->CanShow(); }

// --- Lifecycle -------------------------------------------------------------------------------

void AdsManager::OnStarted() { InitAds(); }

void AdsManager::OnDestroyed() {
  DestroyBannerAd();
  DestroyInterstitialAd();
}

void AdsManager::InitAds() {
  ads::AdNetwork& network = ads::AdNetwork::Current();
  // The listeners registered below change members and call Invoke without a lock, so they depend
  // on events arriving on the main thread.
  network.SetRaiseEventsOnMainThread(true);
  if (!CanShowAds()) return;
  network.SetRequestSettings({ads::ChildDirectedTag::Unspecified});
  // The completion arrives on the network's thread; LoadAds runs in a later engine update.
  engine::Ref<AdsManager> self(this);
  // The Ref is resolved inside the queued update, not here, so a manager destroyed while the
  // network was starting is skipped instead of being reached through a dead pointer.
  network.Initialize([self](const ads::InitStatus&) {
    ads::AdNetwork::Current().Executor().ExecuteInUpdate([self] {
      if (AdsManager* m = self.Get()) m->LoadAds();
    });
  });
}

void AdsManager::LoadAds() {
  DebugMsg("LoadAds");
  RequestInterstitialAd();
  // The interstitial is requested at once and the rewarded ad half a second later. An empty
  // rewardId leaves out this first rewarded request.
  if (!adUnits.rewardId.empty()) Invoke([this] { RequestRewardAd(); }, 0.5);
}

// Tests the gate again after the caller's own check, so the result is empty if the connection
// drops between the two.
std::optional<ads::LoadRequest> AdsManager::CreateAdRequest() const {
  if (!CanShowAds()) return std::nullopt;
  return ads::LoadRequest{};
}

// --- Banner ----------------------------------------------------------------------------------

void AdsManager::ShowBannerAd(BannerStyle bannerStyle, BannerPosition bannerPosition) {
  if (!CanShowAds()) return;
  const std::string id = adUnits.testAds ? ads::AdNetwork::kTestBannerUnitId : adUnits.bannerId;
  DebugMsg("RequestBanner: " + id);
  // Standard size applies to any style other than the two tested below.
  ads::BannerSize size = ads::BannerSize::Standard();
  if (bannerStyle == BannerStyle::SmartBanner) size = ads::BannerSize::AnchoredAdaptiveFullWidth(ads::CurrentOrientation());
  else if (bannerStyle == BannerStyle::MediumRectangle) size = ads::BannerSize::MediumRectangle();
  // A banner made earlier stays where it is; only the newest one is held.
  _adBanner = ads::Banner::Create(id, size, AnchorOf(bannerPosition));
  _adBanner->Load(CreateAdRequest());
}

// The hidden banner stays held, so DestroyBannerAd can still release it.
void AdsManager::HideBannerAd() {
  if (_adBanner) _adBanner->Hide();
}

void AdsManager::DestroyBannerAd() {
  if (!_adBanner) return;
  _adBanner->Destroy();
  _adBanner.reset();
}

// --- Interstitial ----------------------------------------------------------------------------

void AdsManager::RequestInterstitialAd() {
  if (!CanShowAds()) return;
  const std::string id = adUnits.testAds ? ads::AdNetwork::kTestInterstitialUnitId : adUnits.intId;
  DebugMsg("RequestInterstitialAd: " + id);
  // Leaving before the destroy step means that a missing unit id does not cost the ad already
  // held.
  if (id.empty()) return;
  // The old ad goes before the new load starts, so IsIntAdLoaded answers false until the
  // completion stores a new one.
  DestroyInterstitialAd();
  engine::Ref<AdsManager> self(this);
  ads::Interstitial::Load(id, CreateAdRequest(), [self](std::shared_ptr<ads::Interstitial> ad, std::optional<ads::AdError> error) {
    AdsManager* m = self.Get();
    if (!m) return; // this ads manager is gone; the ad goes with the completion
    // A missing ad or a reported error each count as failure, and nothing is stored.
    if (!ad || error) {
      m->DebugMsg("interstitial ad failed to load an ad with error : " + TextOf(error));
      return;
    }
    m->_adInterstitial = ad;
    m->RegisterEventHandlers(*ad);
  });
}

// The listeners belong to one ad object, so each newly loaded ad has to be registered again.
void AdsManager::RegisterEventHandlers(ads::Interstitial& ad) {
  engine::Ref<AdsManager> self(this);
  ad.closed.AddListener([self] {
    AdsManager* m = self.Get();
    if (!m) return;
    if (m->_intAdCallback) {
      // Taken out before it runs, so a callback that stores a new one keeps it.
      std::function<void()> callback = std::move(m->_intAdCallback);
      // A moved-from std::function is left in an unspecified state, so it is cleared explicitly
      // for the test above to work at the next close.
      m->_intAdCallback = nullptr;
      callback();
    }
    // The closed ad stays held during the delay; RequestInterstitialAd destroys it when the new
    // load begins.
    m->Invoke([m] { m->RequestInterstitialAd(); }, m->adUnits.intReloadTime);
    m->DebugMsg("Interstitial ad full screen content closed.");
  });
  ad.failedToOpen.AddListener([self](const ads::AdError& error) {
    if (AdsManager* m = self.Get()) m->DebugMsgError("Interstitial ad failed to open full screen content with error : " + error.ToString());
  });
}

// The callback is stored only when the ad is about to be shown. On every earlier return it is
// dropped without running, so a caller that must continue either way has to handle that case
// itself.
void AdsManager::ShowInterstitialAd(std::function<void()> callback) {
  if (!CanShowAds()) return;
  DebugMsg("ShowInterstitialAd");
  if (!_adInterstitial) return;
  // An ad that can no longer be shown is replaced by a fresh request, which serves a later call
  // and not this one.
  if (!_adInterstitial->CanShow()) {
    RequestInterstitialAd();
    return;
  }
  // Stored before Show so that the closed listener finds it. It also replaces a callback left over
  // from a failed open.
  _intAdCallback = std::move(callback);
  _adInterstitial->Show();
}

void AdsManager::DestroyInterstitialAd() {
  if (!_adInterstitial) return;
  _adInterstitial->Destroy();
  _adInterstitial.reset();
}

// --- Rewarded --------------------------------------------------------------------------------

void AdsManager::RequestRewardAd() {
  if (!CanShowAds()) return;
  const std::string id = adUnits.testAds ? ads::AdNetwork::kTestRewardedUnitId : adUnits.rewardId;
  DebugMsg("RequestRewardAd: " + id);
  if (id.empty()) return;
  // As with the interstitial, the held ad is released only after the id check and before the new
  // load.
  if (_adReward) {
    _adReward->Destroy();
    _adReward.reset();
  }
  engine::Ref<AdsManager> self(this);
  ads::RewardedVideo::Load(id, CreateAdRequest(), [self](std::shared_ptr<ads::RewardedVideo> ad, std::optional<ads::AdError> error) {
    AdsManager* m = self.Get();
    if (!m) return;
    if (!ad || error) {
      m->DebugMsg("Rewarded ad failed to load an ad with error : " + TextOf(error));
      return;
    }
    m->_adReward = ad;
    m->RegisterEventHandlers(*ad);
  });
}

// Closing is not earning: this listener only schedules the next request, while the reward itself
// arrives through the handler given to Show.
void AdsManager::RegisterEventHandlers(ads::RewardedVideo& ad) {
  engine::Ref<AdsManager> self(this);
  ad.closed.AddListener([self] {
    AdsManager* m = self.Get();
    if (!m) return;
    m->Invoke([m] { m->RequestRewardAd(); }, m->adUnits.rewardReloadTime);
    m->DebugMsg("Rewarded ad full screen content closed.");
  });
  ad.failedToOpen.AddListener([self](const ads::AdError& error) {
    if (AdsManager* m = self.Get()) m->DebugMsgError("Rewarded ad failed to open full screen content with error : " + error.ToString());
  });
}

void AdsManager::ShowRewardAd(std::function<void()> callback) {
  // The reward handler owns the callback and forgets it once it has run: at most once.
  auto captured = std::make_shared<std::function<void()>>(std::move(callback));
  if (!CanShowAds()) return;
  DebugMsg("ShowRewardAd");
  if (!_adReward) return;
  if (!_adReward->CanShow()) {
    RequestRewardAd();
    return;
  }
  _adReward->Show([captured](const ads::Reward&) {
    // Emptied before it runs, so a second reward event, even one raised during the callback, finds
    // nothing to call. The test below also covers a caller that passed no callback.
    std::function<void()> run = std::move(*captured);
    *captured = nullptr;
    if (run) run();
  });
}

// --- Log -------------------------------------------------------------------------------------

void AdsManager::DebugMsg(const std::string& msg) const {
  if (adUnits.debugging) engine::Log::Debug(msg);
}

// Errors obey the debugging switch too: with it off, failed loads and failed opens leave no trace
// in the log.
void AdsManager::DebugMsgError(const std::string& msg) const {
  if (adUnits.debugging) engine::Log::Error(msg);
}

// The base class registers its own part first. The methods listed take no arguments; the show
// operations, which need some, are not registered.
void AdsManager::Describe(engine::TypeBuilder<AdsManager>& t) {
  Singleton<AdsManager>::Describe(t);
  t.Field("AdloadError", &AdsManager::AdloadError).Field("adUnits", &AdsManager::adUnits).Field("minMemory", &AdsManager::minMemory);
  t.Method("LoadAds", &AdsManager::LoadAds)
      .Method("HideBannerAd", &AdsManager::HideBannerAd)
      .Method("DestroyBannerAd", &AdsManager::DestroyBannerAd)
      .Method("RequestInterstitialAd", &AdsManager::RequestInterstitialAd)
      .Method("DestroyInterstitialAd", &AdsManager::DestroyInterstitialAd)
      .Method("RequestRewardAd", &AdsManager::RequestRewardAd);
}
