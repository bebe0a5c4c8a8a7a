/*
 * Loads interstitials by giving LoadFormat a factory for this type and casting the result back.
 */
#include "platform/ads/Interstitial.h"

namespace ads {

void Interstitial::Load(const std::string& unitId, const std::optional<LoadRequest>& request, LoadDone done) {
  LoadFormat(
      Format::Interstitial, unitId, request,
      [](const std::string& id, const AdNetworkConfig::Format& s) { return std::make_shared<Interstitial>(id, s); },
      [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
        // The factory above makes an Interstitial, so the static cast holds; a failed load passes
        // null through it.
        if (done) done(std::static_pointer_cast<Interstitial>(ad), std::move(error));
      });
}

} // namespace ads
