#include "garage/PaintCatalog.h"

#include <map>

#include "garage/CatalogLoader.h"
#include "platform/engine/Ref.h"

PaintCatalog* PaintCatalog::Find(const std::string& resourcePath) {
  // Entries read empty once the engine holding them is gone, and are then loaded again.
  static std::map<std::string, engine::Ref<PaintCatalog>> loaded;
  engine::Ref<PaintCatalog>& slot = loaded[resourcePath];
  if (PaintCatalog* c = slot.Get()) return c;
  slot = CatalogLoader::Load<PaintCatalog>(resourcePath);
  return slot.Get();
}
