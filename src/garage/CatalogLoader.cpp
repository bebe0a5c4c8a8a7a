/*
 * Builds a catalog asset into the persistent scene and hands its first root to the Load template,
 * which looks for the wanted component and calls Reject when there is none. Failures are logged
 * and end in null, except a missing engine, which is silent.
 */
#include "garage/CatalogLoader.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"

engine::Object* CatalogLoader::Build(const std::string& resourcePath) {
  if (!engine::Engine::HasCurrent()) return nullptr;
  const auto data = engine::Assets::LoadJson(resourcePath);
  if (!data || !data->is_object()) {
    engine::Log::Error("catalog " + resourcePath + " could not be loaded");
    return nullptr;
  }
  engine::Engine& e = engine::Engine::Current();
  const std::vector<engine::Object*> roots = engine::SceneLoader::Build(e, e.PersistentScene(), *data, resourcePath);
  if (roots.empty()) {
    engine::Log::Error("catalog " + resourcePath + " holds no catalog");
    return nullptr;
  }
  // Only the first root is the catalog; stray objects are not kept.
  for (std::size_t i = 1; i < roots.size(); ++i) e.Destroy(roots[i]);
  return roots.front();
}

void CatalogLoader::Reject(engine::Object& root, const std::string& resourcePath) {
  engine::Log::Error("catalog " + resourcePath + " is not a catalog of the expected kind");
  // The root was built into the persistent scene, so it would stay there if it were not destroyed
  // here.
  root.GetEngine().Destroy(&root);
}
