/*
 * Binds the panel's starting control and back button to scene data; it does no navigating itself.
 */
#include "platform/ui/MenuNavigation.h"

#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

namespace ui {

void MenuNavigation::Describe(engine::TypeBuilder<MenuNavigation>& t) {
  t.Field("firstSelected", &MenuNavigation::firstSelected).Field("backButton", &MenuNavigation::backButton);
}

} // namespace ui
