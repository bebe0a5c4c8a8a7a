/*
 * Ties each UI component class to the string that the engine's type registry knows it by, all in
 * the one shared registry instance.
 */
#include "platform/ui/UiComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/HideBehindPanels.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/MenuNavigation.h"
#include "platform/ui/PointerTarget.h"
#include "platform/ui/ScrollText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace ui {

void RegisterUiComponents() {
  auto& registry = engine::TypeRegistry::Instance();
  // The string is separate from the C++ name: renaming the class leaves it as it is, while
  // changing the string breaks scenes that still use the old one.
  registry.Register<Widget>("Widget");
  registry.Register<Text>("Text");
  registry.Register<Image>("Image");
  registry.Register<Button>("Button");
  registry.Register<Slider>("Slider");
  registry.Register<InputField>("InputField");
  registry.Register<GridLayout>("GridLayout");
  registry.Register<PointerTarget>("PointerTarget");
  registry.Register<MenuNavigation>("MenuNavigation");
  registry.Register<ScrollText>("ScrollText");
  registry.Register<HideBehindPanels>("HideBehindPanels");
}

} // namespace ui
