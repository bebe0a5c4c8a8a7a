/*
 * Keeps the ad network's state and decides the outcome of each load. Initialize queues the start
 * on the worker and collects callbacks; once initialized_ is set, Serve can grant loads, and
 * RaiseEvent routes events to the executor or the worker. The mutex guards the request settings,
 * waiting callbacks, load records and random state, while the two atomic flags are read without
 * it. It is not recursive, so callbacks must run with it released.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>

#include "platform/ads/Banner.h"
#include "platform/device/DeviceInfo.h"
#include "platform/engine/Log.h"

namespace ads {

AdNetwork& AdNetwork::Current() {
  static AdNetwork network;
  return network;
}

void AdNetwork::Reset() {
  worker_.Clear();
  executor_.Clear();
  mainThreadEvents_ = false;
  initialized_ = false;
  std::vector<std::shared_ptr<Banner>> banners;
  {
    std::lock_guard lock(mutex_);
    initializing_ = false;
    initWaiters_.clear();
    requestSettings_ = {};
    loads_.clear();
    rngSeeded_ = false;
    // Swapped into a local declared outside the lock, so banners whose last reference this is are
    // destroyed after the mutex is released.
    banners.swap(banners_);
  }
  onScreen_ = nullptr;
}

void AdNetwork::SetRequestSettings(const RequestSettings& settings) {
  std::lock_guard lock(mutex_);
  requestSettings_ = settings;
}

RequestSettings AdNetwork::GetRequestSettings() const {
  std::lock_guard lock(mutex_);
  return requestSettings_;
}

void AdNetwork::Initialize(std::function<void(const InitStatus&)> onComplete) {
  const AdNetworkConfig config = AdNetworkConfig::Load();
  std::lock_guard lock(mutex_);
  if (initialized_) {
    // Queued even though the network is ready, so the callback never runs inside this call, where
    // the mutex is held.
    if (onComplete) worker_.After(0, [cb = std::move(onComplete)] { cb({true, "house ads ready"}); });
    return;
  }
  if (onComplete) initWaiters_.push_back(std::move(onComplete));
  // A call during start-up only adds its callback; the start already queued will serve it.
  if (initializing_) return;
  initializing_ = true;
  worker_.After(config.initSeconds, [this] {
    std::vector<std::function<void(const InitStatus&)>> waiters;
    {
      std::lock_guard inner(mutex_);
      initializing_ = false;
      initialized_ = true;
      // Taken out under the lock and called after it, so a callback may call Initialize or change
      // the settings without deadlocking.
      waiters.swap(initWaiters_);
    }
    engine::Log::Debug("ad network: initialised");
    for (auto& cb : waiters) cb({true, "house ads ready"});
  });
}

void AdNetwork::RaiseEvent(std::function<void()> event) {
  if (!event) return;
  if (mainThreadEvents_) executor_.ExecuteInUpdate(std::move(event));
  else worker_.After(0, std::move(event));
}

bool AdNetwork::IsTestUnit(const std::string& unitId) {
  return unitId == kTestBannerUnitId || unitId == kTestInterstitialUnitId || unitId == kTestRewardedUnitId;
}

void AdNetwork::RecordLoad(const std::string& format, const std::string& unitId) {
  engine::Log::Debug("ad network: load " + format + " '" + unitId + "'");
  std::lock_guard lock(mutex_);
  loads_.push_back({format, unitId});
}

std::vector<AdNetwork::LoadRecord> AdNetwork::Loads() const {
  std::lock_guard lock(mutex_);
  return loads_;
}

double AdNetwork::Roll() {
  std::lock_guard lock(mutex_);
  if (!rngSeeded_) {
    // Seeded on first use after a Reset, so the same seed replays the same series of outcomes.
    rng_ = AdNetworkConfig::Load().seed;
    rngSeeded_ = true;
  }
  // splitmix64: small, and the same on every compiler.
  std::uint64_t z = (rng_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53: the result is
  // at least 0 and always below 1.
  return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

// The first failing check decides the error: an empty unit id before initialisation reports
// kInternal, not kInvalidRequest.
std::optional<AdError> AdNetwork::Serve(const std::string& unitId, const std::optional<LoadRequest>& request,
                                        const AdNetworkConfig::Format& settings) {
  if (!initialized_) return AdError{AdError::kInternal, "The ad network has not been initialised."};
  if (unitId.empty()) return AdError{AdError::kInvalidRequest, "Invalid ad unit id."};
  if (!request) return AdError{AdError::kInvalidRequest, "No ad request was given."};
  if (device::DeviceInfo::InternetReachability() == device::NetworkReachability::NotReachable)
    return AdError{AdError::kNetwork, "The network cannot be reached."};
  if (settings.loadError) return AdError{AdError::kNetwork, "The ad server returned an error."};
  // A rate of 1 always fills and 0 never does; at 0.25 a roll of 0.25 or more is refused. Loads
  // refused earlier, or by noFill, use up no roll.
  if (settings.noFill || Roll() >= settings.fillRate) return AdError{AdError::kNoFill, "No fill."};
  return std::nullopt;
}

void AdNetwork::AdoptBanner(std::shared_ptr<Banner> banner) { banners_.push_back(std::move(banner)); }

// Matches by address and ignores an unknown banner. If the list held the last reference, the
// banner is destroyed here and the caller's pointer dangles.
void AdNetwork::ReleaseBanner(const Banner* banner) {
  std::erase_if(banners_, [banner](const std::shared_ptr<Banner>& b) { return b.get() == banner; });
}

} // namespace ads
