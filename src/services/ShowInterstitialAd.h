#pragma once
// Shows an interstitial when its object is enabled and/or when the button on the same object is
// clicked, with no callback. Disabling the object removes every click listener added to that
// button at run time (not only its own); listeners bound in the scene data stay.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
}

class ShowInterstitialAd : public engine::Component {
public:
  bool onButtonClick = false;
  bool onEnable = false;
  // The button on the same object, found when the component is created.
  engine::Ref<ui::Button> _btnComp;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void ShowAd();

  static void Describe(engine::TypeBuilder<ShowInterstitialAd>& t);
};
