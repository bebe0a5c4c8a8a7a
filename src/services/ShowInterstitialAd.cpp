/*
 * Leads two triggers, a button click and enabling itself, to one request to the ads manager. The
 * button is looked up once at creation, and without one the click trigger is skipped. The
 * listener's id is not kept.
 */
#include "services/ShowInterstitialAd.h"

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"
#include "services/AdsManager.h"

void ShowInterstitialAd::OnCreated() { _btnComp = GetComponent<ui::Button>(); }

void ShowInterstitialAd::OnEnabled() {
  if (ui::Button* button = _btnComp.Get(); button && onButtonClick) {
    engine::Ref<ShowInterstitialAd> self(this);
    button->onClick.AddListener([self] {
      if (ShowInterstitialAd* s = self.Get()) s->ShowAd();
    });
  }
  // Independent of the button: with both flags set, enabling requests an ad and each click
  // requests another.
  if (onEnable) ShowAd();
}

void ShowInterstitialAd::OnDisabled() {
  if (ui::Button* button = _btnComp.Get(); button && onButtonClick) button->onClick.RemoveAllListeners();
}

void ShowInterstitialAd::ShowAd() {
  if (AdsManager* ads = AdsManager::Ins()) ads->ShowInterstitialAd(nullptr);
}

void ShowInterstitialAd::Describe(engine::TypeBuilder<ShowInterstitialAd>& t) {
  t.Field("onButtonClick", &ShowInterstitialAd::onButtonClick).Field("onEnable", &ShowInterstitialAd::onEnable);
  t.Method("ShowAd", &ShowInterstitialAd::ShowAd);
}
