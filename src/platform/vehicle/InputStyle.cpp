/*
 * Gives each mobile input style its name, with "Buttons" for a value outside the listed cases.
 */
#include "platform/vehicle/InputStyle.h"

namespace vehicle {

const char* ToString(MobileInputStyle style) {
  switch (style) {
    case MobileInputStyle::Buttons: return "Buttons";
    case MobileInputStyle::SteeringWheel: return "SteeringWheel";
    case MobileInputStyle::Tilt: return "Tilt";
  }
  return "Buttons";
}

} // namespace vehicle
