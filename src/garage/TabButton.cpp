/*
 * Passes one tab's pointer events to the group found above it, which does the painting and page
 * switching and calls back Select or Deselect. Without a group, pointer events do nothing.
 */
#include "garage/TabButton.h"

#include "garage/TabGroup.h"
#include "platform/engine/Object.h"

void TabButton::Describe(engine::TypeBuilder<TabButton>& t) {
  t.Field("onTabSelected", &TabButton::onTabSelected).Field("onTabDeselected", &TabButton::onTabDeselected);
  t.Method("Select", &TabButton::Select).Method("Deselect", &TabButton::Deselect);
}

void TabButton::OnStarted() {
  // Fetched before subscribing, since the group paints through imgBg and skips a tab without one.
  imgBg = GetComponent<ui::Image>();
  tabGroup = GetObject().GetComponentInParent<TabGroup>();
  if (TabGroup* group = tabGroup.Get()) group->Subscribe(this);
}

void TabButton::OnPointerClick(const ui::PointerEvent&) {
  if (TabGroup* group = tabGroup.Get()) group->OnTabSelected(this);
}

void TabButton::OnPointerEnter(const ui::PointerEvent&) {
  if (TabGroup* group = tabGroup.Get()) group->OnTabEnter(this);
}

void TabButton::OnPointerExit(const ui::PointerEvent&) {
  if (TabGroup* group = tabGroup.Get()) group->ResetTabs();
}

void TabButton::Select() { onTabSelected.Invoke(); }

void TabButton::Deselect() { onTabDeselected.Invoke(); }
