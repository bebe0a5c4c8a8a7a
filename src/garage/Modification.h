#pragma once
// The component on every vehicle template of the driving scene: when the spawned vehicle is
// enabled it shows what the player set up in the garage, read from the same keys the garage's
// VehicleCustomizer writes (the template's PrefKey equals its garage twin's): paint, wheels,
// spoiler, rim colour, suspension, camber and the number plate. It never saves; the copies it
// makes live as long as the vehicle.

#include <string>
#include <vector>

#include "garage/Customization.h"
#include "garage/CustomizedVehicle.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"

class Modification : public CustomizedVehicle<Customization> {
public:
  int selectedRimClr = 0;
  // The vehicle's own spoiler (may be empty).
  engine::Ref<engine::Object> defaultSpoiler;

  static constexpr const char* kDefaultPlate = "Quentaro";

  Modification() : CustomizedVehicle(kDefaultPlate) {}

  static void Describe(engine::TypeBuilder<Modification>& t);

  void OnCreated() override;
  void OnEnabled() override;

  void LoadCustomization();
  void UpdateRimColor(int index);
  void UpdateWheels(int index);
  void UpdateSpoiler(int index);

private:
  engine::Sequence LoadAtEndOfFrame();
};
