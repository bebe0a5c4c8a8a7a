#pragma once
// Picks one of four graphics quality levels from the device's system memory when its scene
// starts, and applies that level: shadows, vertical sync and the texture limit to the engine's
// quality settings, skid marks and particle effects to the vehicle package. Processor count and
// graphics memory are read (and logged with `debugLogs`) but take no part in the choice.
//
// The player may fix the level in the settings (GraphicsOptions): a stored level under
// kOverrideKey wins over the automatic one; -1 or no value means automatic.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "presentation/QualityLevel.h"

class QualityManager : public engine::Component {
public:
  static constexpr const char* kOverrideKey = "QualityOverride";
  static constexpr int kAutomatic = -1;
  static constexpr int kLevelCount = 4;

  bool debugLogs = false;
  int _processorCount = 0;
  int _systemMemorySize = 0;    // MB
  int _graphicsMemorySize = 0;  // MB
  std::vector<QualityLevel> qualityLevels;
  int _level = 0;

  void OnStarted() override;

  // Measure, choose and apply.
  void AutoChooseQualityLevel();
  // Applies the record at `level`; false (with an error line) when there is no such record.
  bool ApplyLevel(int level);

  // The level the memory alone asks for: up to 2048 MB 0, to 3072 MB 1, to 4596 MB 2, else 3.
  static int LevelForMemory(int systemMemoryMB);
  // The level memory chose at the last selection (whatever the player's choice).
  int AutomaticLevel() const { return automaticLevel_; }

  // The player's stored choice: kAutomatic, or a level 0..3 (anything else reads as automatic).
  static int StoredOverride();
  static void StoreOverride(int level);

  static void Describe(engine::TypeBuilder<QualityManager>& t);

private:
  int automaticLevel_ = 0;
};
