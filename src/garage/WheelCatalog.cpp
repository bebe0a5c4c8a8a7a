#include "garage/WheelCatalog.h"

#include "garage/CatalogLoader.h"
#include "platform/engine/Ref.h"

namespace {
// Empty again once the engine that holds the catalog is gone.
engine::Ref<WheelCatalog> g_instance;
} // namespace

WheelCatalog* WheelCatalog::Instance() {
  if (WheelCatalog* c = g_instance.Get()) return c;
  g_instance = CatalogLoader::Load<WheelCatalog>(kResourcePath);
  return g_instance.Get();
}
