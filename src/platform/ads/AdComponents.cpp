/*
 * Binds the ad overlay and consent dialog types to fixed names in the shared type registry.
 */
#include "platform/ads/AdComponents.h"

#include "platform/ads/AdOverlay.h"
#include "platform/ads/ConsentDialog.h"
#include "platform/engine/TypeRegistry.h"

namespace ads {

void RegisterAdComponents() {
  auto& registry = engine::TypeRegistry::Instance();
  registry.Register<AdOverlay>("AdOverlay");
  registry.Register<ConsentDialog>("ConsentDialog");
}

} // namespace ads
