#pragma once
// Logs a fixed analytics event each time the button on its object is clicked (while enabled),
// and offers LogEvent for scene events.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
}

class FirebaseEventLogger : public engine::Component {
public:
  bool onButtonClick = false;
  std::string logMsg;
  // The button on the same object, found when the component is created.
  engine::Ref<ui::Button> btnComp;

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void LogEventOnButton();
  void LogEvent(const std::string& eventMsg);

  static void Describe(engine::TypeBuilder<FirebaseEventLogger>& t);

private:
  engine::ListenerId listener_ = 0;
};
