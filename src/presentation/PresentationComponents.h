#pragma once
// Registers the presentation folder's components with the scene loader.

void RegisterPresentationComponents();
