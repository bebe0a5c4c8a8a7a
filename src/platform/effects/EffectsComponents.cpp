/*
 * Enters the effect classes in the engine's one type registry, each under a string equal to its
 * class name.
 */
#include "platform/effects/EffectsComponents.h"

#include "platform/effects/MeshExplosion.h"
#include "platform/effects/SkidMarks.h"
#include "platform/effects/TyreSmoke.h"
#include "platform/engine/TypeRegistry.h"

namespace effects {

void RegisterEffectsComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<MeshExplosion>("MeshExplosion");
  r.Register<SkidMarks>("SkidMarks");
  r.Register<TyreSmoke>("TyreSmoke");
}

} // namespace effects
