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

std::string VehicleCustomizer::Key(const char* suffix) const { return CK::Key(customization.PrefKey, suffix); }

void VehicleCustomizer::OnCreated() {
  vehicleController = GetComponent<vehicle::VehicleController>();
  doorState = false;
  lightState = true;
  spawnedWheels.clear();
  allSpoilers.clear();
}

void VehicleCustomizer::OnEnabled() {
  if (SpoilerCatalog* catalog = SpoilerCatalog::Instance(); catalog && customization.spoilerContainer) {
    engine::Transform* mount = &customization.spoilerContainer->GetTransform();
    for (const ChangableSpoilers& entry : catalog->spoilers) {
      engine::Object* copy = entry.spoiler ? GetEngine().Copy(*entry.spoiler, mount->Position(), mount->Rotation(), mount) : nullptr;
      if (copy) copy->SetActive(false);
      allSpoilers.emplace_back(copy); // kept even when empty, so element i stays catalog entry i
    }
  }
  if (customization.txtNumPlate) customization.txtNumPlate->SetText(CK::ReadPlate(kDefaultPlate));
  StartSequence(LoadAtEndOfFrame());
}

void VehicleCustomizer::OnDisabled() { DestroyCopies(); }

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
  WheelCatalog* wheels = WheelCatalog::Instance();
  SpoilerCatalog* spoilers = SpoilerCatalog::Instance();
  PaintCatalog* palette = PaintCatalog::Find(customization.bodyColors);
  selectedColor = CK::ReadIndex(Key(CK::kSelectedColor), palette ? static_cast<int>(palette->colors.size()) : 0);
  selectedWheel = CK::ReadIndex(Key(CK::kSelectedWheel), wheels ? static_cast<int>(wheels->wheels.size()) : 0);
  selectedSpoiler =
      CK::ReadIndex(Key(CK::kSelectedSpoiler), spoilers ? static_cast<int>(spoilers->spoilers.size()) : 0);
  vehicle::VehicleController* car = vehicleController.Get();
  vehicle::VehicleWheel* fr = car ? car->FrontRightWheel() : nullptr;
  vehicle::VehicleWheel* rr = car ? car->RearRightWheel() : nullptr;
  suspensionFront = CK::ReadFloat(Key(CK::kSuspensionFront), fr ? fr->SuspensionDistance() : 0.0f);
  suspensionRear = CK::ReadFloat(Key(CK::kSuspensionRear), rr ? rr->SuspensionDistance() : 0.0f);
  camberFront = CK::ReadFloat(Key(CK::kCamberFront), fr ? fr->Camber() : 0.0f);
  camberRear = CK::ReadFloat(Key(CK::kCamberRear), rr ? rr->Camber() : 0.0f);

  UpdateWheels(selectedWheel);
  UpdateSpoiler(selectedSpoiler);
  UpdateBodyColor(selectedColor);
  if (!car) return;
  car->SetFrontSuspension(suspensionFront);
  car->SetRearSuspension(suspensionRear);
  car->SetFrontCamber(camberFront);
  car->SetRearCamber(camberRear);
}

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

void VehicleCustomizer::UpdateBodyColor(int index) {
  PaintCatalog* palette = PaintCatalog::Find(customization.bodyColors);
  if (!palette || index < 0 || index >= static_cast<int>(palette->colors.size())) return;
  const glm::vec4 c = palette->colors[static_cast<std::size_t>(index)].color;
  VehicleParts::Paint(customization.bodyMat, customization.bodyClrProp, c);
  VehicleParts::Paint(customization.spoilerMat, customization.bodyClrProp, c);
}

void VehicleCustomizer::UpdateWheels(int index) {
  vehicle::VehicleController* car = vehicleController.Get();
  if (!car) return;
  WheelCatalog* catalog = WheelCatalog::Instance();
  if (!catalog || index < 0 || index >= static_cast<int>(catalog->wheels.size())) return;
  engine::Object* model = catalog->wheels[static_cast<std::size_t>(index)].wheel.Get();
  for (auto& w : spawnedWheels)
    if (w) GetEngine().Destroy(w.Get());
  spawnedWheels.clear();
  if (index == 0) {
    VehicleParts::FitOwnWheels(*car, defaultWheels, defaultBreaks);
  } else if (model) {
    for (engine::Object* copy : VehicleParts::FitCatalogWheels(*car, *model, defaultWheels, defaultBreaks, wheelsScale,
                                                               customization.applyWheelRedius))
      spawnedWheels.emplace_back(copy);
  }
  CheckVehicle(car);
}

void VehicleCustomizer::UpdateSpoiler(int index) {
  for (auto& s : allSpoilers)
    if (s) s->SetActive(false);
  if (index >= 0 && index < static_cast<int>(allSpoilers.size()) && allSpoilers[static_cast<std::size_t>(index)])
    allSpoilers[static_cast<std::size_t>(index)]->SetActive(true);
}

void VehicleCustomizer::ChangeFrontSuspension(float distance) {
  if (auto* car = vehicleController.Get()) car->SetFrontSuspension(distance);
}
void VehicleCustomizer::ChangeRearSuspension(float distance) {
  if (auto* car = vehicleController.Get()) car->SetRearSuspension(distance);
}
void VehicleCustomizer::ChangeFrontCamber(float degrees) {
  if (auto* car = vehicleController.Get()) car->SetFrontCamber(degrees);
}
void VehicleCustomizer::ChangeRearCamber(float degrees) {
  if (auto* car = vehicleController.Get()) car->SetRearCamber(degrees);
}

void VehicleCustomizer::ChangeNumberPlateText(const std::string& text) {
  engine::Prefs::SetString(CK::kNumberPlate, text);
  if (customization.txtNumPlate) customization.txtNumPlate->SetText(CK::ReadPlate(kDefaultPlate));
}

void VehicleCustomizer::ChangeDoorState() {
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
  if (customization.rightDoor)
    rightDoorTween_ = tween::Tween::RotateLocal(*customization.rightDoor, -open, customization.doorAnimTime, ease);
}

void VehicleCustomizer::ChangeLightState() { lightState = !lightState; }

bool VehicleCustomizer::CheckVehicle(vehicle::VehicleController* controller) {
  return VehicleParts::CheckVehicle(controller);
}

void VehicleCustomizer::OverrideVehicleController(vehicle::VehicleController* controller) { CheckVehicle(controller); }
