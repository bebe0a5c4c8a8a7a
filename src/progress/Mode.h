#pragma once
// The play mode of the game scene, stored as "SelectedMode" and handed to the scene by
// ModeHandler::mode.

enum class Mode : int { Free = 0, Traffic = 1, Parking = 2 };
