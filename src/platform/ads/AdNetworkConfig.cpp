/*
 * Builds the ad network's settings by laying the "AdNetwork" JSON over built-in defaults, key by
 * key. Load starts from a default object, and each read passes the value already there as its
 * fallback, so a partial or absent document still gives a complete configuration. The result is
 * returned by value: a caller's copy stays as it was when the settings change later.
 */
#include "platform/ads/AdNetworkConfig.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/device/LocalConfig.h"

namespace ads {
namespace {

using device::LocalConfig;

// Takes f by value as both the defaults and the result: {"fillRate": 0.5} changes the fill rate
// and leaves the other fields as passed in.
AdNetworkConfig::Format ReadFormat(const nlohmann::json& j, AdNetworkConfig::Format f) {
  if (!j.is_object()) return f;
  f.fillRate = LocalConfig::Number(j, "fillRate", f.fillRate);
  f.latencySeconds = LocalConfig::Number(j, "latencySeconds", f.latencySeconds);
  f.durationSeconds = LocalConfig::Number(j, "durationSeconds", f.durationSeconds);
  f.noFill = LocalConfig::Bool(j, "noFill", f.noFill);
  f.loadError = LocalConfig::Bool(j, "loadError", f.loadError);
  f.failToOpen = LocalConfig::Bool(j, "failToOpen", f.failToOpen);
  f.earlyCloseSeconds = LocalConfig::Number(j, "earlyCloseSeconds", f.earlyCloseSeconds);
  f.rewardType = LocalConfig::String(j, "rewardType", f.rewardType);
  f.rewardAmount = LocalConfig::Number(j, "rewardAmount", f.rewardAmount);
  return f;
}

} // namespace

AdNetworkConfig AdNetworkConfig::Load() {
  AdNetworkConfig c;
  // Has to come before the settings are read, so that 15 seconds, not the general 5, is the
  // fallback for rewarded ads.
  c.rewarded.durationSeconds = 15.0;
  const std::optional<nlohmann::json> j = LocalConfig::Load("AdNetwork");
  if (!j || !j->is_object()) return c;
  const double seed = LocalConfig::Number(*j, "seed", static_cast<double>(c.seed));
  // A negative seed keeps the default of 1, and a fraction is cut off: 42.9 gives 42.
  c.seed = seed >= 0 ? static_cast<unsigned long long>(seed) : c.seed;
  c.initSeconds = LocalConfig::Number(*j, "initSeconds", c.initSeconds);
  // The contains test comes first because [] on a const json requires the key to exist.
  if (j->contains("interstitial")) c.interstitial = ReadFormat((*j)["interstitial"], c.interstitial);
  if (j->contains("rewarded")) c.rewarded = ReadFormat((*j)["rewarded"], c.rewarded);
  if (j->contains("banner")) c.banner = ReadFormat((*j)["banner"], c.banner);
  if (j->contains("consent") && (*j)["consent"].is_object()) {
    const nlohmann::json& s = (*j)["consent"];
    c.consent.region = LocalConfig::String(s, "region", c.consent.region);
    c.consent.latencySeconds = LocalConfig::Number(s, "latencySeconds", c.consent.latencySeconds);
    c.consent.updateError = LocalConfig::Bool(s, "updateError", c.consent.updateError);
    c.consent.formLoadError = LocalConfig::Bool(s, "formLoadError", c.consent.formLoadError);
    c.consent.formShowError = LocalConfig::Bool(s, "formShowError", c.consent.formShowError);
  }
  return c;
}

} // namespace ads
