#pragma once
// The component on every garage vehicle: shows the vehicle with its saved customization (body
// colour, wheel set, spoiler, front and rear suspension and camber, number plate), applies the
// garage's changes at once, saves them when asked, and opens and closes the doors.
//
// Enabled: one copy of every catalog spoiler is made under the spoiler mount (hidden), the
// plate is set, and the saved customization is shown at the end of the frame. Disabled: the
// wheel and spoiler copies are destroyed. Door and light state start closed and on when the
// component is created and are not saved.

#include <string>
#include <vector>

#include "garage/Vehicle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/tween/Tween.h"

namespace vehicle {
class VehicleController;
}

class VehicleCustomizer : public engine::Component {
public:
  Vehicle customization;
  engine::Ref<vehicle::VehicleController> vehicleController;
  int selectedWheel = 0;
  int selectedSpoiler = 0;
  int selectedColor = 0;
  float suspensionFront = 0;
  float suspensionRear = 0;
  float camberFront = 0;
  float camberRear = 0;
  bool doorState = false;
  bool lightState = true;
  float wheelsScale = 1;
  // The vehicle's own wheel models, one per wheel of the controller, in its order.
  std::vector<engine::Ref<engine::Object>> defaultWheels;
  // Brake parts shown only with the own wheels: empty, or one per wheel (entries may be empty).
  std::vector<engine::Ref<engine::Object>> defaultBreaks;
  std::vector<engine::Ref<engine::Object>> spawnedWheels;
  std::vector<engine::Ref<engine::Object>> allSpoilers;

  static constexpr const char* kDefaultPlate = "Brivano";

  static void Describe(engine::TypeBuilder<VehicleCustomizer>& t);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void LoadCustomization();
  void SaveCustomization();
  void UpdateBodyColor(int index);
  void UpdateWheels(int index);
  void UpdateSpoiler(int index);
  void ChangeFrontSuspension(float distance);
  void ChangeRearSuspension(float distance);
  void ChangeFrontCamber(float degrees);
  void ChangeRearCamber(float degrees);
  void ChangeNumberPlateText(const std::string& text);
  void ChangeDoorState();
  void ChangeLightState();
  bool CheckVehicle(vehicle::VehicleController* controller);
  void OverrideVehicleController(vehicle::VehicleController* controller);

  // The key of this vehicle's customization value `suffix` (CustomizationKeys).
  std::string Key(const char* suffix) const;

private:
  engine::Sequence LoadAtEndOfFrame();
  void DestroyCopies();

  tween::TweenId leftDoorTween_, rightDoorTween_;
};
