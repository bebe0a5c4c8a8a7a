#pragma once
// Switches between the garage's part pages: a row of tabs (TabButton) that hides while a tab's
// page is open. Page i belongs to the tab at position i among its siblings; ResetTabsBack is
// the way back to the row. Tab backgrounds show idle, pointer-over and selected colours.

#include <optional>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class TabButton;

class TabGroup : public engine::Component {
public:
  // Made by the first subscription.
  std::optional<std::vector<engine::Ref<TabButton>>> tabButtons;
  engine::Ref<engine::Object> tabsContainer;
  glm::vec4 clrTabIdle{0.25f, 0.27f, 0.32f, 1.0f};
  glm::vec4 clrTabHover{0.35f, 0.38f, 0.45f, 1.0f};
  glm::vec4 clrTabActive{0.95f, 0.55f, 0.1f, 1.0f};
  engine::Ref<TabButton> selectedTab;
  std::vector<engine::Ref<engine::Object>> objectsToSwap;
  engine::Event<> tabEnter;
  engine::Event<> tabExit;

  static void Describe(engine::TypeBuilder<TabGroup>& t);

  void Subscribe(TabButton* button);
  void OnTabEnter(TabButton* button);
  void OnTabExit(TabButton* button);
  void OnTabSelected(TabButton* button);
  void ResetTabs();
  void ResetTabsBack();
};
