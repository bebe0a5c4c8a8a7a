/*
 * Each late frame, and on enabling, compares the panels' state with every widget on the object and
 * writes only where they differ, so a settled frame changes nothing.
 */
#include "platform/ui/HideBehindPanels.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/ui/Widget.h"

namespace ui {

bool HideBehindPanels::Covered() const {
  return std::any_of(panels.begin(), panels.end(), [](const engine::Ref<engine::Object>& p) {
    const engine::Object* panel = p.Get();
    return panel && panel->ActiveInHierarchy();
  });
}

void HideBehindPanels::Apply() {
  const bool show = !Covered();
  for (Widget* w : GetObject().GetComponents<Widget>())
    if (w->Enabled() != show) w->SetEnabled(show);
}

} // namespace ui
