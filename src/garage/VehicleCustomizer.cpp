/*
 * Shows a garage vehicle with its stored setup and applies changes to it. Enabling makes the
 * hidden spoiler copies first and leaves loading to the end of the frame; LoadCustomization then
 * reads the setup and hands each selected index to its update method. UpdateWheels and
 * UpdateSpoiler do not write the selected indices, which SaveCustomization stores together with
 * the suspension and camber it reads from the wheels. The copies live in two lists that
 * DestroyCopies empties when the component is disabled.
 */
#include "garage/VehicleCustomizer.h"

#include "audio/SoundManager.h"
#include "garage/CustomizationKeys.h"
#include "garage/PaintCatalog.h"
#include "garage/SpoilerCatalog.h"
#include "garage/VehicleParts.h"
#include "garage/WheelCatalog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "presentation/CarLights.h"

using CK = CustomizationKeys;

void VehicleCustomizer::Describe(engine::TypeBuilder<VehicleCustomizer>& t) {
  t.Field("customization", &VehicleCustomizer::customization)
      .Field("vehicleController", &VehicleCustomizer::vehicleController)
      .Field("selectedWheel", &VehicleCustomizer::selectedWheel)
      .Field("selectedSpoiler", &VehicleCustomizer::selectedSpoiler)
      .Field("selectedColor", &VehicleCustomizer::selectedColor)
      .Field("wheelsScale", &VehicleCustomizer::wheelsScale)
      .Field("defaultWheels", &VehicleCustomizer::defaultWheels)
      .Field("defaultBreaks", &VehicleCustomizer::defaultBreaks);
  t.Method("ChangeDoorState", &VehicleCustomizer::ChangeDoorState)
      .Method("ChangeLightState", &VehicleCustomizer::ChangeLightState)
      .Method("ChangeNumberPlateText", &VehicleCustomizer::ChangeNumberPlateText);
}

void VehicleCustomizer::OnCreated() {
  vehicleController = GetComponent<vehicle::VehicleController>();
  doorState = false;
  lightState = true;
  spawnedWheels.clear();
  allSpoilers.clear();
}

// Fills allSpoilers before the load is started, because UpdateSpoiler can only show a copy that is
// already in the list. Without a catalog or a mount no spoiler copies are made.
void VehicleCustomizer::OnEnabled() {
  if (SpoilerCatalog* catalog = SpoilerCatalog::Instance(); catalog && customization.spoilerContainer) {
    engine::Transform* mount = &customization.spoilerContainer->GetTransform();
    for (const ChangableSpoilers& entry : catalog->spoilers) {
      engine::Object* copy = entry.spoiler ? GetEngine().Copy(*entry.spoiler, mount->Position(), mount->Rotation(), mount) : nullptr;
      if (copy) copy->SetActive(false);
      allSpoilers.emplace_back(copy); // kept even when empty, so element i stays catalog entry i
    }
  }
  ShowPlate();
  // Applies lightState again, so lamps switched off earlier stay off when the component is
  // re-enabled.
  ShowLights();
  StartSequence(LoadAtEndOfFrame());
}

void VehicleCustomizer::OnDisabled() { DestroyCopies(); }

// Clearing the lists matters as much as destroying the copies: the next OnEnabled appends to them,
// and leftovers would shift the spoilers away from their catalog indices.
void VehicleCustomizer::DestroyCopies() {
  for (auto& w : spawnedWheels)
    if (w) GetEngine().Destroy(w.Get());
  for (auto& s : allSpoilers)
    if (s) GetEngine().Destroy(s.Get());
  spawnedWheels.clear();
  allSpoilers.clear();
}

engine::Sequence VehicleCustomizer::LoadAtEndOfFrame() {
  co_await engine::WaitEndOfFrame{};
  LoadCustomization();
}

void VehicleCustomizer::LoadCustomization() {
  ReadStoredSetup();
  UpdateWheels(selectedWheel);
  UpdateSpoiler(selectedSpoiler);
  UpdateBodyColor(selectedColor);
  ApplySuspensionAndCamber();
}

// Suspension and camber are read from the right wheel of each axle. When that wheel is missing,
// the axle's stored values stay as they were.
void VehicleCustomizer::SaveCustomization() {
  vehicle::VehicleController* car = vehicleController.Get();
  if (!CheckVehicle(car)) return;
  vehicle::VehicleWheel* fr = car->FrontRightWheel();
  vehicle::VehicleWheel* rr = car->RearRightWheel();
  engine::Prefs::SetInt(Key(CK::kSelectedWheel), selectedWheel);
  engine::Prefs::SetInt(Key(CK::kSelectedSpoiler), selectedSpoiler);
  engine::Prefs::SetInt(Key(CK::kSelectedColor), selectedColor);
  if (fr) engine::Prefs::SetFloat(Key(CK::kSuspensionFront), fr->SuspensionDistance());
  if (rr) engine::Prefs::SetFloat(Key(CK::kSuspensionRear), rr->SuspensionDistance());
  if (fr) engine::Prefs::SetFloat(Key(CK::kCamberFront), fr->Camber());
  if (rr) engine::Prefs::SetFloat(Key(CK::kCamberRear), rr->Camber());
}

void VehicleCustomizer::UpdateWheels(int index) {
  vehicle::VehicleController* car = vehicleController.Get();
  if (!car) return;
  WheelCatalog* catalog = WheelCatalog::Instance();
  // Checked before anything is destroyed, so a bad index leaves the current wheels in place. With
  // 5 wheel sets, 0 to 4 pass, while -1 and 5 return here.
  if (!catalog || index < 0 || index >= static_cast<int>(catalog->wheels.size())) return;
  engine::Object* model = catalog->wheels[static_cast<std::size_t>(index)].wheel.Get();
  for (auto& w : spawnedWheels)
    if (w) GetEngine().Destroy(w.Get());
  spawnedWheels.clear();
  // Entry 0 needs no copies, so spawnedWheels stays empty for it; the copies of other entries are
  // recorded there so that the next change can destroy them.
  if (index == 0) {
    VehicleParts::FitOwnWheels(*car, defaultWheels, defaultBreaks);
  } else if (model) {
    for (engine::Object* copy : VehicleParts::FitCatalogWheels(*car, *model, defaultWheels, defaultBreaks, wheelsScale,
                                                               customization.applyWheelRedius))
      spawnedWheels.emplace_back(copy);
  }
  CheckVehicle(car);
}

// Hides every copy, then shows at most one. An index outside the list, or one whose catalog entry
// gave no copy, leaves them all hidden.
void VehicleCustomizer::UpdateSpoiler(int index) {
  for (auto& s : allSpoilers)
    if (s) s->SetActive(false);
  if (index >= 0 && index < static_cast<int>(allSpoilers.size()) && allSpoilers[static_cast<std::size_t>(index)])
    allSpoilers[static_cast<std::size_t>(index)]->SetActive(true);
}

void VehicleCustomizer::ChangeDoorState() {
  // The sound is picked before the flip: doorState still false means closed doors are about to
  // open.
  SoundManager::Ins()->PlaySoundFX(doorState ? "DoorClose" : "DoorOpen");
  doorState = !doorState;
  const glm::vec3 open = doorState ? customization.doorAxis : glm::vec3(0.0f);
  tween::TweenSettings ease;
  ease.ease = tween::Ease::InOutQuad;
  ease.owner = this;
  // A turn still under way gives way to the new one, which starts from where the door is.
  tween::Tween::Cancel(leftDoorTween_);
  tween::Tween::Cancel(rightDoorTween_);
  if (customization.leftDoor)
    leftDoorTween_ = tween::Tween::RotateLocal(*customization.leftDoor, open, customization.doorAnimTime, ease);
  // Mirrors the left door: with a doorAxis of (0, 60, 0) the right one turns to (0, -60, 0).
  // Closing sends both to zero.
  if (customization.rightDoor)
    rightDoorTween_ = tween::Tween::RotateLocal(*customization.rightDoor, -open, customization.doorAnimTime, ease);
}

void VehicleCustomizer::ChangeLightState() {
  lightState = !lightState;
  ShowLights();
}

void VehicleCustomizer::ShowLights() {
  if (CarLights* lights = GetComponent<CarLights>()) lights->SetLightsOn(lightState);
}
