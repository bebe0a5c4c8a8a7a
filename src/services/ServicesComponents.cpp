/*
 * Enters the service components in the engine's one type registry, each under a string equal to
 * its class name, after the ad network's module has registered its own component types.
 */
#include "services/ServicesComponents.h"

#include "platform/ads/AdComponents.h"
#include "platform/engine/TypeRegistry.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/FirebaseEventLogger.h"
#include "services/GDPRScript.h"
#include "services/ShowBannerAd.h"
#include "services/ShowInterstitialAd.h"

void RegisterServicesComponents() {
  ads::RegisterAdComponents();
  auto& r = engine::TypeRegistry::Instance();
  r.Register<AdsManager>("AdsManager");
  r.Register<GDPRScript>("GDPRScript");
  r.Register<ShowBannerAd>("ShowBannerAd");
  r.Register<ShowInterstitialAd>("ShowInterstitialAd");
  r.Register<AnalyticsManager>("AnalyticsManager");
  r.Register<FirebaseEventLogger>("FirebaseEventLogger");
}
