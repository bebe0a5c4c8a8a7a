#pragma once
// Registers the front end's component types (boot and loading screens, main menu, free
// rewards) with the scene loader.

void RegisterFrontendComponents();
