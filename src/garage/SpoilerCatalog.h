#pragma once
// The spoilers every vehicle that takes one can carry, in the order the garage lists them.
// Entry 0 is the default choice. One catalog for the whole game: the asset
// "Customization/SpoilerCatalog", loaded on first use.

#include <string>
#include <vector>

#include "garage/ChangableSpoilers.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class SpoilerCatalog : public engine::Component {
public:
  static constexpr const char* kResourcePath = "Customization/SpoilerCatalog";

  std::vector<ChangableSpoilers> spoilers;

  // The catalog; null (logged) when the asset is missing or of another kind, and then the
  // next call tries again.
  static SpoilerCatalog* Instance();

  static void Describe(engine::TypeBuilder<SpoilerCatalog>& t) { t.Field("spoilers", &SpoilerCatalog::spoilers); }
};
