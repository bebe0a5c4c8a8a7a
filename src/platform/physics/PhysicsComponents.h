#pragma once
// Registers the physics components (bodies and colliders) with the scene loader.

void RegisterPhysicsComponents();
