#pragma once
// Registers the driving scene's component types with the scene loader.

void RegisterGameComponents();
