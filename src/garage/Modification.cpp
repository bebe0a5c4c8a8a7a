#include "garage/Modification.h"

#include "garage/CustomizationKeys.h"
#include "garage/PaintCatalog.h"
#include "garage/SpoilerCatalog.h"
#include "garage/VehicleParts.h"
#include "garage/WheelCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"

using CK = CustomizationKeys;

void Modification::Describe(engine::TypeBuilder<Modification>& t) {
  t.Field("customization", &Modification::customization)
      .Field("vehicleController", &Modification::vehicleController)
      .Field("wheelsScale", &Modification::wheelsScale)
      .Field("defaultSpoiler", &Modification::defaultSpoiler)
      .Field("defaultWheels", &Modification::defaultWheels)
      .Field("defaultBreaks", &Modification::defaultBreaks);
}

std::string Modification::Key(const char* suffix) const { return CK::Key(customization.PrefKey, suffix); }

void Modification::OnCreated() { vehicleController = GetComponent<vehicle::VehicleController>(); }

void Modification::OnEnabled() {
  if (customization.txtNumPlate) customization.txtNumPlate->SetText(CK::ReadPlate(kDefaultPlate));
  StartSequence(LoadAtEndOfFrame());
}

engine::Sequence Modification::LoadAtEndOfFrame() {
  co_await engine::WaitEndOfFrame{};
  LoadCustomization();
}

void Modification::LoadCustomization() {
  WheelCatalog* wheels = WheelCatalog::Instance();
  SpoilerCatalog* spoilers = SpoilerCatalog::Instance();
  PaintCatalog* body = PaintCatalog::Find(customization.bodyColors);
  PaintCatalog* rims = customization.rimColor.empty() ? nullptr : PaintCatalog::Find(customization.rimColor);
  selectedColor = CK::ReadIndex(Key(CK::kSelectedColor), body ? static_cast<int>(body->colors.size()) : 0);
  selectedWheel = CK::ReadIndex(Key(CK::kSelectedWheel), wheels ? static_cast<int>(wheels->wheels.size()) : 0);
  selectedSpoiler =
      CK::ReadIndex(Key(CK::kSelectedSpoiler), spoilers ? static_cast<int>(spoilers->spoilers.size()) : 0);
  selectedRimClr = CK::ReadIndex(Key(CK::kSelectedRimColor), rims ? static_cast<int>(rims->colors.size()) : 0);
  vehicle::VehicleController* car = vehicleController.Get();
  vehicle::VehicleWheel* fr = car ? car->FrontRightWheel() : nullptr;
  vehicle::VehicleWheel* rr = car ? car->RearRightWheel() : nullptr;
  suspensionFront = CK::ReadFloat(Key(CK::kSuspensionFront), fr ? fr->SuspensionDistance() : 0.0f);
  suspensionRear = CK::ReadFloat(Key(CK::kSuspensionRear), rr ? rr->SuspensionDistance() : 0.0f);
  camberFront = CK::ReadFloat(Key(CK::kCamberFront), fr ? fr->Camber() : 0.0f);
  camberRear = CK::ReadFloat(Key(CK::kCamberRear), rr ? rr->Camber() : 0.0f);

  UpdateBodyColor(selectedColor);
  UpdateWheels(selectedWheel);
  UpdateSpoiler(selectedSpoiler);
  UpdateRimColor(selectedRimClr);
  if (!car) return;
  car->SetFrontSuspension(suspensionFront);
  car->SetRearSuspension(suspensionRear);
  car->SetFrontCamber(camberFront);
  car->SetRearCamber(camberRear);
}

void Modification::UpdateBodyColor(int index) {
  PaintCatalog* palette = PaintCatalog::Find(customization.bodyColors);
  if (!palette || index < 0 || index >= static_cast<int>(palette->colors.size())) return;
  const glm::vec4 c = palette->colors[static_cast<std::size_t>(index)].color;
  VehicleParts::Paint(customization.bodyMat, customization.bodyClrProp, c);
  VehicleParts::Paint(customization.spoilerMat, customization.bodyClrProp, c);
}

void Modification::UpdateRimColor(int index) {
  if (customization.rimColor.empty()) return;
  PaintCatalog* palette = PaintCatalog::Find(customization.rimColor);
  if (!palette || index < 0 || index >= static_cast<int>(palette->colors.size())) return;
  VehicleParts::Paint(customization.rimMat, customization.rimClrProp,
                      palette->colors[static_cast<std::size_t>(index)].color);
}

void Modification::UpdateWheels(int index) {
  vehicle::VehicleController* car = vehicleController.Get();
  if (!car) return;
  WheelCatalog* catalog = WheelCatalog::Instance();
  if (!catalog || index < 0 || index >= static_cast<int>(catalog->wheels.size())) return;
  engine::Object* model = catalog->wheels[static_cast<std::size_t>(index)].wheel.Get();
  if (index == 0) VehicleParts::FitOwnWheels(*car, defaultWheels, defaultBreaks);
  else if (model)
    VehicleParts::FitCatalogWheels(*car, *model, defaultWheels, defaultBreaks, wheelsScale,
                                   customization.applyWheelRedius);
  CheckVehicle(car);
}

void Modification::UpdateSpoiler(int index) {
  if (defaultSpoiler) defaultSpoiler->SetActive(index == 0);
  SpoilerCatalog* catalog = SpoilerCatalog::Instance();
  if (!catalog || !customization.spoilerContainer || index < 0 ||
      index >= static_cast<int>(catalog->spoilers.size()))
    return;
  if (engine::Object* model = catalog->spoilers[static_cast<std::size_t>(index)].spoiler.Get()) {
    engine::Transform& mount = customization.spoilerContainer->GetTransform();
    engine::Object* copy = GetEngine().Copy(*model, mount.Position(), mount.Rotation(), &mount);
    copy->SetActive(true);
  }
}

void Modification::ChangeFrontSuspension(float distance) {
  if (auto* car = vehicleController.Get()) car->SetFrontSuspension(distance);
}
void Modification::ChangeRearSuspension(float distance) {
  if (auto* car = vehicleController.Get()) car->SetRearSuspension(distance);
}
void Modification::ChangeFrontCamber(float degrees) {
  if (auto* car = vehicleController.Get()) car->SetFrontCamber(degrees);
}
void Modification::ChangeRearCamber(float degrees) {
  if (auto* car = vehicleController.Get()) car->SetRearCamber(degrees);
}

void Modification::ChangeNumberPlateText(const std::string& text) {
  engine::Prefs::SetString(CK::kNumberPlate, text);
  if (customization.txtNumPlate) customization.txtNumPlate->SetText(CK::ReadPlate(kDefaultPlate));
}

bool Modification::CheckVehicle(vehicle::VehicleController* controller) {
  return VehicleParts::CheckVehicle(controller);
}

void Modification::OverrideVehicleController(vehicle::VehicleController* controller) { CheckVehicle(controller); }
