#pragma once
// Keeps its object to the play modes it belongs to: shown in a mode whose flag is off (a hint
// about mission zones in Parking mode, where there are none), it hides its object again at once
// and shows `instead` (the next hint), so a chain of hints goes on without it.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "progress/Mode.h"

namespace engine {
class Object;
}

class ShownInModes : public engine::Component {
public:
  bool free = true;
  bool traffic = true;
  bool parking = true;
  engine::Ref<engine::Object> instead;

  bool ShownIn(Mode mode) const;

  void OnEnabled() override;

  static void Describe(engine::TypeBuilder<ShownInModes>& t);
};
