#pragma once
// Puts a banner up while its object is enabled: half a second (game time) after each enabling
// it asks the ads manager for a banner, hides the current banner when disabled, and destroys the
// banner the ads manager holds when destroyed.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "services/BannerPosition.h"
#include "services/BannerStyle.h"

class ShowBannerAd : public engine::Component {
public:
  bool onEnable = true;
  BannerPosition adPosition = BannerPosition::Top;
  BannerStyle bannerSize = BannerStyle::Banner;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  void ShowAd();
  void HideAd();
  void DestroyBanner();

  static void Describe(engine::TypeBuilder<ShowBannerAd>& t);
};
