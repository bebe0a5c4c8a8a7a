#pragma once
// Registers the front end's component types (boot and loading screens) with the scene loader.

void RegisterFrontendComponents();
