#pragma once
// Registers the taxi and parking components with the scene loader.

void RegisterModesComponents();
