/*
 * Adds six renderer component types to the shared type registry, each under a string spelled like
 * its class.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace render {

void RegisterRenderComponents() {
  // Bound by reference, since entries added to a local copy would vanish on return.
  auto& registry = engine::TypeRegistry::Instance();
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<Camera>("Camera");
  registry.Register<Light>("Light");
  registry.Register<Environment>("Environment");
  registry.Register<TextMesh>("TextMesh");
  registry.Register<BlobShadow>("BlobShadow");
}

} // namespace render
