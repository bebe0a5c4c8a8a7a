/*
 * Sets the input type at creation through a static call, needing no vehicle reference.
 */
#include "game/TestingValues.h"

#include "platform/vehicle/VehicleSettings.h"

void TestingValues::OnCreated() { vehicle::VehicleSettings::SetInputType(vehicle::InputType::Mobile); }
