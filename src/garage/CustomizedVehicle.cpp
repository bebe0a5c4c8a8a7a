/*
 * Carries out the setup work that the garage vehicle and the driving vehicle share.
 * ReadStoredSetup fills the selection, suspension and camber fields from preferences, and
 * ApplySuspensionAndCamber then puts those fields on the car, so reading has to come first. The
 * single-value changes for suspension and camber go directly to the controller and leave the
 * fields and preferences alone. The number plate differs: it is stored first and then shown by
 * reading it back.
 */
#include "garage/CustomizedVehicle.h"

#include "garage/Customization.h"
#include "garage/CustomizationKeys.h"
#include "garage/PaintCatalog.h"
#include "garage/SpoilerCatalog.h"
#include "garage/Vehicle.h"
#include "garage/VehicleParts.h"
#include "garage/WheelCatalog.h"
#include "platform/engine/Prefs.h"
#include "platform/render/TextMesh.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

using CK = CustomizationKeys;

template <class Record>
std::string CustomizedVehicle<Record>::Key(const char* suffix) const {
  return CK::Key(customization.PrefKey, suffix);
}

template <class Record>
void CustomizedVehicle<Record>::ShowPlate() {
  if (customization.txtNumPlate) customization.txtNumPlate->SetText(CK::ReadPlate(defaultPlate_));
}

template <class Record>
void CustomizedVehicle<Record>::ReadStoredSetup() {
  WheelCatalog* wheels = WheelCatalog::Instance();
  SpoilerCatalog* spoilers = SpoilerCatalog::Instance();
  PaintCatalog* palette = PaintCatalog::Find(customization.bodyColors);
  // A missing catalog counts as zero entries, so the selection falls back to 0 instead of keeping
  // an index that cannot be checked.
  selectedColor = CK::ReadIndex(Key(CK::kSelectedColor), palette ? static_cast<int>(palette->colors.size()) : 0);
  selectedWheel = CK::ReadIndex(Key(CK::kSelectedWheel), wheels ? static_cast<int>(wheels->wheels.size()) : 0);
  selectedSpoiler =
      CK::ReadIndex(Key(CK::kSelectedSpoiler), spoilers ? static_cast<int>(spoilers->spoilers.size()) : 0);
  vehicle::VehicleController* car = vehicleController.Get();
  // The right wheel stands for its whole axle when the car's own values are needed.
  vehicle::VehicleWheel* fr = car ? car->FrontRightWheel() : nullptr;
  vehicle::VehicleWheel* rr = car ? car->RearRightWheel() : nullptr;
  // With nothing stored, the fallback is the car's present distance, so applying it later changes
  // nothing. Without a controller or wheel it is 0.
  suspensionFront = CK::ReadFloat(Key(CK::kSuspensionFront), fr ? fr->SuspensionDistance() : 0.0f);
  suspensionRear = CK::ReadFloat(Key(CK::kSuspensionRear), rr ? rr->SuspensionDistance() : 0.0f);
  camberFront = CK::ReadFloat(Key(CK::kCamberFront), fr ? fr->Camber() : 0.0f);
  camberRear = CK::ReadFloat(Key(CK::kCamberRear), rr ? rr->Camber() : 0.0f);
}

template <class Record>
void CustomizedVehicle<Record>::ApplySuspensionAndCamber() {
  vehicle::VehicleController* car = vehicleController.Get();
  if (!car) return;
  car->SetFrontSuspension(suspensionFront);
  car->SetRearSuspension(suspensionRear);
  car->SetFrontCamber(camberFront);
  car->SetRearCamber(camberRear);
}

template <class Record>
void CustomizedVehicle<Record>::UpdateBodyColor(int index) {
  PaintCatalog* palette = PaintCatalog::Find(customization.bodyColors);
  if (!palette || index < 0 || index >= static_cast<int>(palette->colors.size())) return;
  const glm::vec4 c = palette->colors[static_cast<std::size_t>(index)].color;
  VehicleParts::Paint(customization.bodyMat, customization.bodyClrProp, c);
  // The spoiler takes the body colour through the body's property name, which its material must
  // therefore share.
  VehicleParts::Paint(customization.spoilerMat, customization.bodyClrProp, c);
}

template <class Record>
void CustomizedVehicle<Record>::ChangeFrontSuspension(float distance) {
  if (auto* car = vehicleController.Get()) car->SetFrontSuspension(distance);
}
template <class Record>
void CustomizedVehicle<Record>::ChangeRearSuspension(float distance) {
  if (auto* car = vehicleController.Get()) car->SetRearSuspension(distance);
}
template <class Record>
void CustomizedVehicle<Record>::ChangeFrontCamber(float degrees) {
  if (auto* car = vehicleController.Get()) car->SetFrontCamber(degrees);
}
template <class Record>
void CustomizedVehicle<Record>::ChangeRearCamber(float degrees) {
  if (auto* car = vehicleController.Get()) car->SetRearCamber(degrees);
}

template <class Record>
void CustomizedVehicle<Record>::ChangeNumberPlateText(const std::string& text) {
  // Storing comes before showing because ShowPlate takes its text from preferences, which also
  // applies the length limit to what is displayed.
  engine::Prefs::SetString(CK::kNumberPlate, text);
  ShowPlate();
}

template <class Record>
bool CustomizedVehicle<Record>::CheckVehicle(vehicle::VehicleController* controller) {
  return VehicleParts::CheckVehicle(controller);
}

template <class Record>
void CustomizedVehicle<Record>::OverrideVehicleController(vehicle::VehicleController* controller) {
  CheckVehicle(controller);
}

// The two kinds there are.
template class CustomizedVehicle<Customization>;
// The member bodies are visible only in this source file, so another record type needs its own
// instantiation here or its users will not link.
template class CustomizedVehicle<Vehicle>;
