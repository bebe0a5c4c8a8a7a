/*
 * Keeps at most one tab selected and shows the page that matches its place among its siblings.
 * Tabs register through Subscribe, then their pointer events repaint the row or open a page.
 * ResetTabsBack undoes a selection, so the row returns with no tab selected.
 */
#include "garage/TabGroup.h"

#include "audio/SoundManager.h"
#include "garage/TabButton.h"

void TabGroup::Describe(engine::TypeBuilder<TabGroup>& t) {
  t.Field("tabsContainer", &TabGroup::tabsContainer)
      .Field("clrTabIdle", &TabGroup::clrTabIdle)
      .Field("clrTabHover", &TabGroup::clrTabHover)
      .Field("clrTabActive", &TabGroup::clrTabActive)
      .Field("objectsToSwap", &TabGroup::objectsToSwap)
      .Field("tabEnter", &TabGroup::tabEnter)
      .Field("tabExit", &TabGroup::tabExit);
  t.Method("ResetTabs", &TabGroup::ResetTabs).Method("ResetTabsBack", &TabGroup::ResetTabsBack);
}

namespace {
void Paint(TabButton* tab, glm::vec4 colour) {
  if (tab && tab->imgBg) tab->imgBg->color = colour;
}
} // namespace

void TabGroup::Subscribe(TabButton* button) {
  if (!tabButtons) tabButtons.emplace();
  tabButtons->emplace_back(button);
}

// Leaves the selected tab's colour alone, so hover changes never wipe it.
void TabGroup::ResetTabs() {
  if (!tabButtons) return;
  for (auto& tab : *tabButtons)
    if (tab.Get() != selectedTab.Get()) Paint(tab.Get(), clrTabIdle);
}

void TabGroup::OnTabEnter(TabButton* button) {
  ResetTabs();
  if (!selectedTab || button != selectedTab.Get()) Paint(button, clrTabHover);
}

void TabGroup::OnTabExit(TabButton*) { ResetTabs(); }

void TabGroup::OnTabSelected(TabButton* button) {
  SoundManager::Ins()->PlaySoundFX("ButtonSound");
  if (tabsContainer) tabsContainer->SetActive(false);
  // Clicking the selected tab again raises its deselect event, then its select event.
  if (TabButton* previous = selectedTab.Get()) previous->Deselect();
  tabEnter.Invoke();
  selectedTab = button;
  if (button) button->Select();
  // Needs the new selectedTab: the previous tab now counts as unselected and turns idle.
  ResetTabs();
  Paint(button, clrTabActive);
  // Sibling index 2 shows only objectsToSwap[2]; -1, for no button, hides every page.
  const int k = button ? button->GetTransform().SiblingIndex() : -1;
  for (std::size_t i = 0; i < objectsToSwap.size(); ++i)
    if (objectsToSwap[i]) objectsToSwap[i]->SetActive(static_cast<int>(i) == k);
}

void TabGroup::ResetTabsBack() {
  tabExit.Invoke();
  selectedTab = nullptr;
  if (tabButtons)
    for (auto& tab : *tabButtons) Paint(tab.Get(), clrTabIdle);
  for (auto& page : objectsToSwap)
    if (page) page->SetActive(false);
  if (tabsContainer) tabsContainer->SetActive(true);
}
