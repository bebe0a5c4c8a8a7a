#include "platform/vehicle/VehicleSettings.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace vehicle {

void VehicleSettings::SetBehaviorIndex(int index) {
  if (auto b = DriveBehaviorFromIndex(index)) {
    behavior_ = *b;
    return;
  }
  engine::Log::Warning("drive behaviour " + std::to_string(index) + " does not exist; keeping " + ToString(behavior_));
}

void VehicleSettings::SetMobileInputStyle(MobileInputStyle style) {
  mobileStyle_ = style;
  engine::Prefs::SetInt(kInputStyleKey, static_cast<int>(style));
}

void VehicleSettings::RestoreMobileInputStyle() {
  if (!engine::Prefs::HasKey(kInputStyleKey)) return;
  const int stored = engine::Prefs::GetInt(kInputStyleKey);
  if (stored >= 0 && stored <= static_cast<int>(MobileInputStyle::Tilt))
    mobileStyle_ = static_cast<MobileInputStyle>(stored);
  else
    engine::Log::Warning("stored mobile input style " + std::to_string(stored) + " does not exist; ignored");
}

const HandlingPreset& VehicleSettings::Preset(DriveBehavior behavior) {
  EnsureLoaded();
  return presets_[static_cast<std::size_t>(behavior)];
}

void VehicleSettings::ReloadPresets() {
  loaded_ = false;
  EnsureLoaded();
}

void VehicleSettings::EnsureLoaded() {
  if (loaded_) return;
  loaded_ = true;
  const auto json = engine::Assets::LoadJson(kHandlingPath);
  static const nlohmann::json kEmpty = nlohmann::json::object();
  const nlohmann::json* presets = &kEmpty;
  if (!json) {
    engine::Log::Warning(std::string(kHandlingPath) + " not found; using the built-in handling presets");
  } else if (!json->contains("presets") || !(*json)["presets"].is_object()) {
    engine::Log::Warning(std::string(kHandlingPath) + " has no \"presets\" record; using the built-in handling presets");
  } else {
    presets = &(*json)["presets"];
  }
  for (int i = 0; i < kDriveBehaviorCount; ++i) {
    const auto b = static_cast<DriveBehavior>(i);
    const std::string name = ToString(b);
    const nlohmann::json& record = presets->contains(name) ? (*presets)[name] : kEmpty;
    presets_[static_cast<std::size_t>(i)] = HandlingPreset::Read(b, record, std::string(kHandlingPath) + ": " + name);
  }
}

void VehicleSettings::Reset() {
  behavior_ = DriveBehavior::Fun;
  inputType_ = InputType::Desktop;
  mobileStyle_ = MobileInputStyle::Buttons;
  noSkidMarks_ = false;
  noParticles_ = false;
  loaded_ = false;
}

} // namespace vehicle
