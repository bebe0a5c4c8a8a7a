#pragma once
// Registers the renderer's component types with the scene loader under their class names:
// MeshRenderer, Camera, Light, Environment. Safe to call more than once.

namespace render {

void RegisterRenderComponents();

} // namespace render
