#pragma once
// The component on every garage vehicle: shows the vehicle with its saved customization (body
// colour, wheel set, spoiler, front and rear suspension and camber, number plate), applies the
// garage's changes at once, saves them when asked, and opens and closes the doors.
//
// Enabled: one copy of every catalog spoiler is made under the spoiler mount (hidden), the
// plate is set, and the saved customization is shown at the end of the frame. Disabled: the
// wheel and spoiler copies are destroyed. Door and light state start closed and on when the
// component is created and are not saved; the light state switches the car's lamps (its
// CarLights) on and off.

#include <string>
#include <vector>

#include "garage/CustomizedVehicle.h"
#include "garage/Vehicle.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/tween/Tween.h"

class VehicleCustomizer : public CustomizedVehicle<Vehicle> {
public:
  bool doorState = false;
  bool lightState = true;
  std::vector<engine::Ref<engine::Object>> spawnedWheels;
  std::vector<engine::Ref<engine::Object>> allSpoilers;

  static constexpr const char* kDefaultPlate = "Brivano";

  VehicleCustomizer() : CustomizedVehicle(kDefaultPlate) {}

  static void Describe(engine::TypeBuilder<VehicleCustomizer>& t);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;

  void LoadCustomization();
  void SaveCustomization();
  void UpdateWheels(int index);
  void UpdateSpoiler(int index);
  void ChangeDoorState();
  void ChangeLightState();

private:
  engine::Sequence LoadAtEndOfFrame();
  void ShowLights();
  void DestroyCopies();

  tween::TweenId leftDoorTween_, rightDoorTween_;
};
