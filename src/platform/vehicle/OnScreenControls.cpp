/*
 * Shows the objects listed for the current mobile input style and hides those listed only for
 * other styles. Apply does the switching and records the style it used. OnFrame compares that
 * record with the settings and runs Apply again when they differ.
 */
#include "platform/vehicle/OnScreenControls.h"

#include <algorithm>

#include "platform/engine/Object.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vehicle {
namespace {

using Objects = std::vector<engine::Ref<engine::Object>>;

// Callers pass a non-null object, because null would match an empty reference in the list.
bool Lists(const Objects& list, const engine::Object* o) {
  return std::any_of(list.begin(), list.end(), [o](const auto& ref) { return ref.Get() == o; });
}

} // namespace

void OnScreenControls::OnFrame() {
  if (VehicleSettings::GetMobileInputStyle() != shown_) Apply();
}

void OnScreenControls::Apply() {
  shown_ = VehicleSettings::GetMobileInputStyle();
  // A value other than SteeringWheel or Tilt falls to the buttons list.
  const Objects& wanted = shown_ == MobileInputStyle::SteeringWheel ? wheelStyle
                          : shown_ == MobileInputStyle::Tilt        ? tiltStyle
                                                                    : buttonsStyle;
  // Hide first, then show, so an object listed under the new style and an old one ends shown.
  for (const Objects* list : {&buttonsStyle, &wheelStyle, &tiltStyle})
    for (const auto& ref : *list)
      if (engine::Object* o = ref.Get(); o && !Lists(wanted, o)) o->SetActive(false);
  for (const auto& ref : wanted)
    if (engine::Object* o = ref.Get()) o->SetActive(true);
}

void OnScreenControls::Describe(engine::TypeBuilder<OnScreenControls>& t) {
  t.Field("buttonsStyle", &OnScreenControls::buttonsStyle)
      .Field("wheelStyle", &OnScreenControls::wheelStyle)
      .Field("tiltStyle", &OnScreenControls::tiltStyle);
}

} // namespace vehicle
