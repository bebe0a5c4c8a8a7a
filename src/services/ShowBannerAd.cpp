#include "services/ShowBannerAd.h"

#include "services/AdsManager.h"

void ShowBannerAd::OnEnabled() {
  if (onEnable) Invoke([this] { ShowAd(); }, 0.5);
}

void ShowBannerAd::OnDisabled() { HideAd(); }

void ShowBannerAd::OnDestroyed() { DestroyBanner(); }

void ShowBannerAd::ShowAd() {
  if (AdsManager* ads = AdsManager::Ins()) ads->ShowBannerAd(bannerSize, adPosition);
}

// Hiding and destroying reach only an ads manager that already exists: one made now would hold
// no banner, and these run while scenes are torn down, when nothing new should be made.
void ShowBannerAd::HideAd() {
  if (AdsManager* ads = AdsManager::Registered()) ads->HideBannerAd();
}

void ShowBannerAd::DestroyBanner() {
  if (AdsManager* ads = AdsManager::Registered()) ads->DestroyBannerAd();
}

void ShowBannerAd::Describe(engine::TypeBuilder<ShowBannerAd>& t) {
  t.Field("onEnable", &ShowBannerAd::onEnable)
      .Field("adPosition", &ShowBannerAd::adPosition)
      .Field("bannerSize", &ShowBannerAd::bannerSize);
  t.Method("ShowAd", &ShowBannerAd::ShowAd).Method("HideAd", &ShowBannerAd::HideAd).Method("DestroyBanner", &ShowBannerAd::DestroyBanner);
}
