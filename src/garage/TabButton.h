#pragma once
// One tab of a TabGroup: it subscribes to the nearest group above it before its first frame and
// reports pointer clicks, enters and exits to it; Select and Deselect raise its events.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"

class TabGroup;

class TabButton : public engine::Component, public ui::PointerHandler {
public:
  engine::Ref<TabGroup> tabGroup;
  engine::Ref<ui::Image> imgBg;
  engine::Event<> onTabSelected;
  engine::Event<> onTabDeselected;

  static void Describe(engine::TypeBuilder<TabButton>& t);

  void OnStarted() override;
  void OnPointerClick(const ui::PointerEvent& e) override;
  void OnPointerEnter(const ui::PointerEvent& e) override;
  void OnPointerExit(const ui::PointerEvent& e) override;

  void Select();
  void Deselect();
};
