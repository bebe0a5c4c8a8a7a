#pragma once
// How the player drives: on a desktop with keyboard and gamepad, or on a phone with one of
// three on-screen styles (the game's "SelectedControls": 0 buttons, 1 steering wheel, 2 tilt).

namespace vehicle {

enum class MobileInputStyle { Buttons = 0, SteeringWheel = 1, Tilt = 2 };

enum class InputType { Desktop = 0, Mobile = 1 };

const char* ToString(MobileInputStyle style);

} // namespace vehicle
