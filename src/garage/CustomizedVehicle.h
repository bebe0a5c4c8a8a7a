#pragma once
// What the garage's vehicle (VehicleCustomizer, described by a Vehicle) and its driving-scene
// twin (Modification, described by a Customization) have alike: the car they dress, what is
// selected on it, reading that from the keys they share, and the changes that go straight to
// the car (suspension, camber, body colour, number plate). `Record` is the description type;
// `kDefaultPlate` is the plate shown while none is stored.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace vehicle {
class VehicleController;
}

template <class Record>
class CustomizedVehicle : public engine::Component {
public:
  Record customization;
  engine::Ref<vehicle::VehicleController> vehicleController;
  int selectedWheel = 0;
  int selectedSpoiler = 0;
  int selectedColor = 0;
  float suspensionFront = 0;
  float suspensionRear = 0;
  float camberFront = 0;
  float camberRear = 0;
  float wheelsScale = 1;
  // The vehicle's own wheel models, one per wheel of the controller, in its order.
  std::vector<engine::Ref<engine::Object>> defaultWheels;
  // Brake parts shown only with the own wheels: empty, or one per wheel (entries may be empty).
  std::vector<engine::Ref<engine::Object>> defaultBreaks;

  void UpdateBodyColor(int index);
  void ChangeFrontSuspension(float distance);
  void ChangeRearSuspension(float distance);
  void ChangeFrontCamber(float degrees);
  void ChangeRearCamber(float degrees);
  // Stores the plate for every vehicle and shows it (the default when it is empty).
  void ChangeNumberPlateText(const std::string& text);
  bool CheckVehicle(vehicle::VehicleController* controller);
  void OverrideVehicleController(vehicle::VehicleController* controller);

  // The key of this vehicle's customization value `suffix` (CustomizationKeys).
  std::string Key(const char* suffix) const;

protected:
  explicit CustomizedVehicle(const char* defaultPlate) : defaultPlate_(defaultPlate) {}

  // Shows the stored plate, or the default.
  void ShowPlate();
  // Reads the stored colour, wheel and spoiler (a number outside its catalog reads as the
  // first) and the suspension and camber (the car's own when none is stored).
  void ReadStoredSetup();
  // Puts the suspension and camber read on the car.
  void ApplySuspensionAndCamber();

private:
  const char* defaultPlate_;
};
