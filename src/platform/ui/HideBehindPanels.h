#pragma once
// Keeps a passing message off the panels: while any of `panels` is shown, the widgets on this
// object are switched off (neither drawn nor hit), and back on once none is. The object's own
// showing and hiding (a timer's) is left alone, so the message keeps its schedule.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace ui {

class HideBehindPanels : public engine::Component {
public:
  std::vector<engine::Ref<engine::Object>> panels;

  // Whether one of the panels is shown now.
  bool Covered() const;

  void OnEnabled() override { Apply(); }
  void OnLateFrame() override { Apply(); }

  static void Describe(engine::TypeBuilder<HideBehindPanels>& t) { t.Field("panels", &HideBehindPanels::panels); }

private:
  void Apply();
};

} // namespace ui
