#include "platform/effects/EffectsComponents.h"

#include "platform/effects/MeshExplosion.h"
#include "platform/engine/TypeRegistry.h"

namespace effects {

void RegisterEffectsComponents() { engine::TypeRegistry::Instance().Register<MeshExplosion>("MeshExplosion"); }

} // namespace effects
