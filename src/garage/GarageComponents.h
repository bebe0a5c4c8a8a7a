#pragma once
// Registers the garage's components (catalogs, customizer, modification, garage controller and
// widgets) with the scene loader. Safe to call twice.

void RegisterGarageComponents();
