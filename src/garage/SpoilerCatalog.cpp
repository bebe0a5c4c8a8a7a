#include "garage/SpoilerCatalog.h"

#include "garage/CatalogLoader.h"
#include "platform/engine/Ref.h"

namespace {
// Empty again once the engine that holds the catalog is gone.
engine::Ref<SpoilerCatalog> g_instance;
} // namespace

SpoilerCatalog* SpoilerCatalog::Instance() {
  if (SpoilerCatalog* c = g_instance.Get()) return c;
  g_instance = CatalogLoader::Load<SpoilerCatalog>(kResourcePath);
  return g_instance.Get();
}
