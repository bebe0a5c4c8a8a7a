#pragma once
// Plays a sound whenever the button on the same object is clicked.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
}

class PlaySFX_OnClick : public engine::Component {
public:
  std::string sfx = "ButtonSound";
  // The button on the same object, found when the component is created.
  engine::Ref<ui::Button> btn;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnClick();
  static void Describe(engine::TypeBuilder<PlaySFX_OnClick>& t);

private:
  engine::ListenerId listener_ = 0;
};
