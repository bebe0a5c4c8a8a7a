/*
 * Registers the garage's component types in the shared type registry, pairing each class with a
 * text name. It has to run before a scene that uses these names is loaded.
 */
#include "garage/GarageComponents.h"

#include "garage/ColorPicker.h"
#include "garage/Modification.h"
#include "garage/RotateCameraAround.h"
#include "garage/RotateObjectWithSwipe.h"
#include "garage/ShopButton.h"
#include "garage/ShopCtrl.h"
#include "garage/SwipeRotator.h"
#include "garage/TabButton.h"
#include "garage/TabGroup.h"
#include "garage/PaintCatalog.h"
#include "garage/SpoilerCatalog.h"
#include "garage/VehicleCustomizer.h"
#include "garage/WheelCatalog.h"
#include "platform/engine/TypeRegistry.h"

void RegisterGarageComponents() {
  auto& r = engine::TypeRegistry::Instance();
  // The string is separate from the C++ class name, so renaming a class does not change the
  // registered name unless the string is edited too.
  r.Register<WheelCatalog>("WheelCatalog");
  r.Register<SpoilerCatalog>("SpoilerCatalog");
  r.Register<PaintCatalog>("PaintCatalog");
  r.Register<VehicleCustomizer>("VehicleCustomizer");
  r.Register<Modification>("Modification");
  r.Register<ShopCtrl>("ShopCtrl");
  r.Register<ShopButton>("ShopButton");
  r.Register<TabGroup>("TabGroup");
  r.Register<TabButton>("TabButton");
  r.Register<ColorPicker>("ColorPicker");
  r.Register<SwipeRotator>("SwipeRotator");
  r.Register<RotateObjectWithSwipe>("RotateObjectWithSwipe");
  r.Register<RotateCameraAround>("RotateCameraAround");
}
