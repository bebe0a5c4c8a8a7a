#pragma once
// Registers the humanoid figure components with the scene loader.

namespace animation {
void RegisterAnimationComponents();
}
