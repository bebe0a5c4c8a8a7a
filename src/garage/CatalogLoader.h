#pragma once
// Loads a catalog asset: scene data (objects and the templates they reference) built into the
// engine's persistent scene, so the catalog and its models outlive scene loads. The catalog is
// the first component of the expected type on the built objects; anything else in the file is
// dropped. A catalog lives as long as its engine: handles to it read empty afterwards.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"

class CatalogLoader {
public:
  template <class T>
  static T* Load(const std::string& resourcePath) {
    engine::Object* root = Build(resourcePath);
    if (!root) return nullptr;
    if (T* found = root->GetComponentInChildren<T>(true)) return found;
    Reject(*root, resourcePath);
    return nullptr;
  }

private:
  // The first root built from the asset, or null (logged) when it is missing or unusable.
  static engine::Object* Build(const std::string& resourcePath);
  static void Reject(engine::Object& root, const std::string& resourcePath);
};
