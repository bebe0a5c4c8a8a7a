/*
 * Holds the chosen drive behaviour and mobile input style, and hands out handling presets read
 * from a JSON asset. The two choices live in a State obtained through the current engine, while
 * the preset table is filled on the first request and kept until a reload or reset. Bad data never
 * stops a lookup: it is logged and default numbers take its place.
 */
#include "platform/vehicle/VehicleSettings.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace vehicle {

VehicleSettings::State& VehicleSettings::S() { return engine::Engine::OwnedByCurrent<State>(); }

void VehicleSettings::SetBehaviorIndex(int index) {
  if (auto b = DriveBehaviorFromIndex(index)) {
    S().behavior = *b;
    return;
  }
  engine::Log::Warning("drive behaviour " + std::to_string(index) + " does not exist; keeping " + ToString(S().behavior));
}

// Also writes the style to Prefs, where RestoreMobileInputStyle finds it; the drive behaviour is
// not stored here.
void VehicleSettings::SetMobileInputStyle(MobileInputStyle style) {
  S().mobileStyle = style;
  engine::Prefs::SetInt(kInputStyleKey, static_cast<int>(style));
}

void VehicleSettings::RestoreMobileInputStyle() {
  if (!engine::Prefs::HasKey(kInputStyleKey)) return;
  const int stored = engine::Prefs::GetInt(kInputStyleKey);
  // Checked before the cast, with Tilt as the highest accepted value: a style numbered above it
  // would be refused.
  if (stored >= 0 && stored <= static_cast<int>(MobileInputStyle::Tilt))
    S().mobileStyle = static_cast<MobileInputStyle>(stored);
  else
    engine::Log::Warning("stored mobile input style " + std::to_string(stored) + " does not exist; ignored");
}

// The reference points into presets_, so a later reload changes the numbers behind it.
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
  // Set before reading, so a failed load is not retried, nor its errors repeated, on every Preset
  // call.
  loaded_ = true;
  const std::string path = kHandlingPath;
  const auto json = engine::Assets::LoadJson(kHandlingPath);
  // A null JSON value, for which is_object() is false; it stands for both a missing table and a
  // bad record.
  static const nlohmann::json kNothing;
  const nlohmann::json* presets = &kNothing;
  // The presets exist only as data: without them every car drives on neutral stand-in numbers,
  // which the error lines say loudly.
  if (!json)
    engine::Log::Error(path + " not found: the handling presets are missing");
  else if (!json->contains("presets") || !(*json)["presets"].is_object())
    engine::Log::Error(path + " has no \"presets\" record: the handling presets are missing");
  else
    presets = &(*json)["presets"];
  for (int i = 0; i < kDriveBehaviorCount; ++i) {
    const auto b = static_cast<DriveBehavior>(i);
    const std::string name = ToString(b);
    const bool present = presets->is_object() && presets->contains(name);
    if (presets->is_object() && !present) engine::Log::Error(path + " has no preset " + name);
    else if (present && !(*presets)[name].is_object()) engine::Log::Error(path + ": " + name + " is not a record");
    // `present` is tested first because indexing a const JSON object with an absent key is
    // undefined.
    const nlohmann::json& record = present && (*presets)[name].is_object() ? (*presets)[name] : kNothing;
    // A preset that is absent altogether was reported above, once, not field by field.
    presets_[static_cast<std::size_t>(i)] =
        record.is_object() ? HandlingPreset::Read(b, record, path + ": " + name) : StandIn(b);
  }
}

HandlingPreset VehicleSettings::StandIn(DriveBehavior behavior) {
  HandlingPreset p;
  p.behavior = behavior;
  return p;
}

// Leaves the stored input style in Prefs; presets are read again at the next Preset call.
void VehicleSettings::Reset() {
  S() = State{};
  loaded_ = false;
}

} // namespace vehicle
