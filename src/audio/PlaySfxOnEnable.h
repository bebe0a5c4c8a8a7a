#pragma once
// Plays a sound a moment (scaled game time) after its object is shown, e.g. a pop-up's "PopUp".

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class PlaySfxOnEnable : public engine::Component {
public:
  std::string sfx = "PopUp";
  float delay = 0.5f;

  void OnEnabled() override;
  void PlaySFX();
  static void Describe(engine::TypeBuilder<PlaySfxOnEnable>& t);
};
