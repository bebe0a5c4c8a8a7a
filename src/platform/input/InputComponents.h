#pragma once
// Registers the input package's scene components with the scene loader under their class
// names: ActionButton. Safe to call more than once.

namespace input {

void RegisterInputComponents();

} // namespace input
