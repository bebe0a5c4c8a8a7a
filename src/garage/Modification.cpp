/*
 * Dresses a driving-scene vehicle from the stored garage choices. Enabling it shows the plate at
 * once and starts a sequence that loads the rest at the end of the frame. Loading first reads the
 * indices and car settings, then applies paint, wheels, spoiler, rim colour, suspension and
 * camber. The update functions check their index again, so they can also be called directly with
 * an index outside the catalog.
 */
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

void Modification::OnCreated() { vehicleController = GetComponent<vehicle::VehicleController>(); }

void Modification::OnEnabled() {
  ShowPlate();
  // Waiting for the end of the frame lets other work of the same frame finish before parts are
  // fitted and settings overwritten.
  StartSequence(LoadAtEndOfFrame());
}

engine::Sequence Modification::LoadAtEndOfFrame() {
  co_await engine::WaitEndOfFrame{};
  LoadCustomization();
}

void Modification::LoadCustomization() {
  ReadStoredSetup();
  // An empty rimColor means the vehicle has no rim palette, so no lookup is made and the index
  // becomes 0.
  PaintCatalog* rims = customization.rimColor.empty() ? nullptr : PaintCatalog::Find(customization.rimColor);
  selectedRimClr = CK::ReadIndex(Key(CK::kSelectedRimColor), rims ? static_cast<int>(rims->colors.size()) : 0);

  UpdateBodyColor(selectedColor);
  UpdateWheels(selectedWheel);
  UpdateSpoiler(selectedSpoiler);
  UpdateRimColor(selectedRimClr);
  ApplySuspensionAndCamber();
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
  // Index 0 means the vehicle's own wheels, whatever model the catalog's first entry holds. At
  // other indices an entry without a model leaves the present wheels on.
  if (index == 0) VehicleParts::FitOwnWheels(*car, defaultWheels, defaultBreaks);
  else if (model)
    VehicleParts::FitCatalogWheels(*car, *model, defaultWheels, defaultBreaks, wheelsScale,
                                   customization.applyWheelRedius);
  CheckVehicle(car);
}

void Modification::UpdateSpoiler(int index) {
  // The own spoiler is switched before the catalog checks, so a nonzero index hides it even when
  // no replacement can be mounted.
  if (defaultSpoiler) defaultSpoiler->SetActive(index == 0);
  SpoilerCatalog* catalog = SpoilerCatalog::Instance();
  if (!catalog || !customization.spoilerContainer || index < 0 ||
      index >= static_cast<int>(catalog->spoilers.size()))
    return;
  if (engine::Object* model = catalog->spoilers[static_cast<std::size_t>(index)].spoiler.Get()) {
    engine::Transform& mount = customization.spoilerContainer->GetTransform();
    // Passing the mount as parent makes the copy move with the car, starting at the mount's
    // position and rotation.
    engine::Object* copy = GetEngine().Copy(*model, mount.Position(), mount.Rotation(), &mount);
    copy->SetActive(true);
  }
}
