#include "garage/GarageComponents.h"

#include "garage/Modification.h"
#include "garage/PaintCatalog.h"
#include "garage/SpoilerCatalog.h"
#include "garage/VehicleCustomizer.h"
#include "garage/WheelCatalog.h"
#include "platform/engine/TypeRegistry.h"

void RegisterGarageComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<WheelCatalog>("WheelCatalog");
  r.Register<SpoilerCatalog>("SpoilerCatalog");
  r.Register<PaintCatalog>("PaintCatalog");
  r.Register<VehicleCustomizer>("VehicleCustomizer");
  r.Register<Modification>("Modification");
}
