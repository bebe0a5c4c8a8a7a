#pragma once
// A full-screen ad shown between screens. Closing it (at any time) raises closed.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/FullScreenAd.h"

namespace ads {

class Interstitial : public FullScreenAd {
public:
  using LoadDone = std::function<void(std::shared_ptr<Interstitial>, std::optional<AdError>)>;

  // Loads an ad of `unitId`; `done` gets the ad, or none and the error, as an ad event.
  static void Load(const std::string& unitId, const std::optional<LoadRequest>& request, LoadDone done);
  // Puts it on screen (or raises failedToOpen).
  void Show() { Present(); }

  Interstitial(std::string unitId, const AdNetworkConfig::Format& settings)
      : FullScreenAd(Format::Interstitial, std::move(unitId), settings) {}
};

} // namespace ads
