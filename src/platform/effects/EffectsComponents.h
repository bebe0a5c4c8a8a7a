#pragma once
// Registers the effect components (MeshExplosion, SkidMarks, TyreSmoke) with the scene
// loader. Safe to call twice.

namespace effects {

void RegisterEffectsComponents();

} // namespace effects
