#pragma once
// Carries the play mode chosen in the main menu into the game scene: when its object is
// created, `mode` becomes the stored "SelectedMode" (or testMode while testing is set).

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "progress/Mode.h"

class ModeHandler : public engine::Component {
public:
  // The mode of the running game scene.
  static inline Mode mode = Mode::Free;
  bool testing = false;
  Mode testMode = Mode::Free;

  void OnCreated() override;

  static void Describe(engine::TypeBuilder<ModeHandler>& t);
};
