#pragma once
// Registers the front end's component types (boot and loading screens, main menu) with the scene loader.

void RegisterFrontendComponents();
