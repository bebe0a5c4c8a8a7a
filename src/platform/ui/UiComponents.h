#pragma once
// Registers every UI widget type with the scene loader under its class name: Widget, Text,
// Image, Button, Slider, InputField, PointerTarget, MenuNavigation, ScrollText. Safe to call more than once.

namespace ui {

void RegisterUiComponents();

} // namespace ui
