#pragma once
// Registers the services' components (ads manager, consent request, ad placements, analytics)
// and the ad network's own ones with the scene loader. Safe to call more than once.

void RegisterServicesComponents();
