/*
 * Turns the system memory size into a level index and copies that level's record into the global
 * render and vehicle settings. At start the device is measured, the automatic level computed, a
 * stored choice put in its place if there is one, and the result applied. A level is a position in
 * `qualityLevels`, so that list must run from the cheapest record to the richest.
 */
#include "presentation/QualityManager.h"

#include <string>

#include "platform/device/DeviceInfo.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/QualitySettings.h"
#include "platform/vehicle/VehicleSettings.h"

void QualityManager::OnStarted() { AutoChooseQualityLevel(); }

int QualityManager::LevelForMemory(int systemMemoryMB) {
  // The limits are inclusive: 2048 gives 0 and 2049 gives 1, 4596 gives 2 and 4597 gives 3. A
  // reading of 0 also lands on the cheapest level.
  if (systemMemoryMB <= 2048) return 0;
  if (systemMemoryMB <= 3072) return 1;
  if (systemMemoryMB <= 4596) return 2;
  return 3;
}

int QualityManager::StoredOverride() {
  const int level = engine::Prefs::GetInt(kOverrideKey, kAutomatic);
  // Checked on reading as well as on storing, since the preference may hold a number that
  // StoreOverride did not write.
  return level >= 0 && level < kLevelCount ? level : kAutomatic;
}

void QualityManager::StoreOverride(int level) {
  // A level outside 0..3 is stored as automatic: 4 becomes −1.
  engine::Prefs::SetInt(kOverrideKey, level >= 0 && level < kLevelCount ? level : kAutomatic);
}

void QualityManager::AutoChooseQualityLevel() {
  _processorCount = device::DeviceInfo::ProcessorCount();
  _systemMemorySize = device::DeviceInfo::SystemMemorySize();
  _graphicsMemorySize = device::DeviceInfo::GraphicsMemorySize();
  if (debugLogs) {
    engine::Log::Debug("Processors: " + std::to_string(_processorCount));
    engine::Log::Debug("RAM: " + std::to_string(_systemMemorySize));
    engine::Log::Debug("vRAM: " + std::to_string(_graphicsMemorySize));
  }
  // Kept apart from `_level`, so that returning to automatic needs no new measurement. With 3500
  // MB and a stored 0, `_level` is 0 while AutomaticLevel still reports 2.
  automaticLevel_ = LevelForMemory(_systemMemorySize);
  const int stored = StoredOverride();
  _level = stored == kAutomatic ? automaticLevel_ : stored;
  ApplyLevel(_level);
}

bool QualityManager::ApplyLevel(int level) {
  // Compared with the list itself and not with kLevelCount, because scene data may hold fewer
  // records. A refused level leaves `_level` and the settings as they were before the call.
  if (level < 0 || level >= static_cast<int>(qualityLevels.size())) {
    engine::Log::Error("QualityManager: no quality record for level " + std::to_string(level) + " (" +
                       std::to_string(qualityLevels.size()) + " records); nothing applied");
    return false;
  }
  _level = level;
  const QualityLevel& q = qualityLevels[static_cast<std::size_t>(level)];
  render::QualitySettings::SetShadows(q.shadows ? render::ShadowQuality::HardOnly : render::ShadowQuality::Disable);
  render::QualitySettings::SetVSyncCount(q.vSync ? 1 : 0);
  // The enum's number is passed on as it is, HalfRes as 1, so the values must go on counting
  // halvings.
  render::QualitySettings::SetMasterTextureLimit(static_cast<int>(q.textureQuality));
  render::QualitySettings::SetAntiAliasing(q.antiAliasing);
  // The vehicle settings take the opposite sense, what to suppress, hence the negation here and in
  // the next call.
  vehicle::VehicleSettings::SetSkidMarksSuppressed(!q.skidMarks);
  vehicle::VehicleSettings::SetParticlesSuppressed(!q.particles);
  return true;
}

void QualityManager::Describe(engine::TypeBuilder<QualityManager>& t) {
  t.Field("debugLogs", &QualityManager::debugLogs)
      .Field("_processorCount", &QualityManager::_processorCount)
      .Field("_systemMemorySize", &QualityManager::_systemMemorySize)
      .Field("_graphicsMemorySize", &QualityManager::_graphicsMemorySize)
      .Field("qualityLevels", &QualityManager::qualityLevels)
      .Field("_level", &QualityManager::_level);
  t.Method("AutoChooseQualityLevel", &QualityManager::AutoChooseQualityLevel);
}
