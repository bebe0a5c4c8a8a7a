#pragma once
// The consent form on screen: a short explanation and two buttons, consent or not. Either answer
// is a decision: the form closes and reports it. Kept across scene loads while it waits.

#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {
class Button;
class Text;
} // namespace ui

namespace ads {

class ConsentDialog : public engine::Component {
public:
  engine::Ref<ui::Text> txtMessage;
  engine::Ref<ui::Button> btnConsent;
  engine::Ref<ui::Button> btnDecline;

  static ConsentDialog* Showing() { return showing_.Get(); }
  static ConsentDialog* Open(std::function<void(bool consented)> answered);
  // What the buttons do.
  void Choose(bool consented);

  static void Describe(engine::TypeBuilder<ConsentDialog>& t);

private:
  std::function<void(bool)> answered_;
  static inline engine::Ref<ConsentDialog> showing_;
};

} // namespace ads
