#pragma once
// The component on every vehicle template of the driving scene: when the spawned vehicle is
// enabled it shows what the player set up in the garage, read from the same keys the garage's
// VehicleCustomizer writes (the template's PrefKey equals its garage twin's): paint, wheels,
// spoiler, rim colour, suspension, camber and the number plate. It never saves; the copies it
// makes live as long as the vehicle.

#include <string>
#include <vector>

#include "garage/Customization.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"

namespace vehicle {
class VehicleController;
}

class Modification : public engine::Component {
public:
  Customization customization;
  engine::Ref<vehicle::VehicleController> vehicleController;
  int selectedWheel = 0;
  int selectedSpoiler = 0;
  int selectedColor = 0;
  int selectedRimClr = 0;
  float suspensionFront = 0;
  float suspensionRear = 0;
  float camberFront = 0;
  float camberRear = 0;
  float wheelsScale = 1;
  // The vehicle's own spoiler (may be empty), wheel models and brake parts.
  engine::Ref<engine::Object> defaultSpoiler;
  std::vector<engine::Ref<engine::Object>> defaultWheels;
  std::vector<engine::Ref<engine::Object>> defaultBreaks;

  static constexpr const char* kDefaultPlate = "Quentaro";

  static void Describe(engine::TypeBuilder<Modification>& t);

  void OnCreated() override;
  void OnEnabled() override;

  void LoadCustomization();
  void UpdateBodyColor(int index);
  void UpdateRimColor(int index);
  void UpdateWheels(int index);
  void UpdateSpoiler(int index);
  void ChangeFrontSuspension(float distance);
  void ChangeRearSuspension(float distance);
  void ChangeFrontCamber(float degrees);
  void ChangeRearCamber(float degrees);
  void ChangeNumberPlateText(const std::string& text);
  bool CheckVehicle(vehicle::VehicleController* controller);
  void OverrideVehicleController(vehicle::VehicleController* controller);

  std::string Key(const char* suffix) const;

private:
  engine::Sequence LoadAtEndOfFrame();
};
