/*
 * Steps through the quality choices and switches the frame-rate counter. The preference store is
 * the only record of both: the component keeps no copy, so a change is stored first, then applied,
 * and Refresh reads the store back for the labels. A missing reference skips just its own part;
 * the choice is stored all the same.
 */
#include "presentation/GraphicsOptions.h"

#include <string>

#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "platform/ui/Text.h"
#include "presentation/QualityManager.h"

namespace {

// Falls back to the number when the level has no record or its record has no name, so such a level
// 2 reads "Level 2".
std::string LevelName(const QualityManager& qm, int level) {
  if (level >= 0 && level < static_cast<int>(qm.qualityLevels.size())) {
    const std::string& name = qm.qualityLevels[static_cast<std::size_t>(level)].name;
    if (!name.empty()) return name;
  }
  return "Level " + std::to_string(level);
}

} // namespace

void GraphicsOptions::OnStarted() {
  if (fpsCounter) fpsCounter->SetActive(FpsShown());
  Refresh();
}

void GraphicsOptions::NextQuality() {
  const int current = QualityManager::StoredOverride();
  // The cycle runs −1, 0, 1, 2, 3, −1: automatic plus one is level 0, and 3 + 1 reaches
  // kLevelCount and wraps.
  const int next = current + 1 >= QualityManager::kLevelCount ? QualityManager::kAutomatic : current + 1;
  QualityManager::StoreOverride(next);
  // kAutomatic is not an index into the records, so it is exchanged for the level chosen from
  // memory; ApplyLevel would refuse −1 and change nothing.
  if (qualityManager) qualityManager->ApplyLevel(next == QualityManager::kAutomatic ? qualityManager->AutomaticLevel() : next);
  Refresh();
}

// With nothing stored the counter counts as hidden.
bool GraphicsOptions::FpsShown() { return engine::Prefs::GetInt(kShowFpsKey, 0) != 0; }

void GraphicsOptions::SetFpsShown(bool shown) {
  engine::Prefs::SetInt(kShowFpsKey, shown ? 1 : 0);
  if (fpsCounter) fpsCounter->SetActive(shown);
  Refresh();
}

void GraphicsOptions::ToggleFps() { SetFpsShown(!FpsShown()); }

void GraphicsOptions::Refresh() {
  if (txtQuality) {
    const int stored = QualityManager::StoredOverride();
    std::string label = "Quality: ";
    // Without a manager there are no records to take a name from, so the label shows the bare
    // number.
    if (!qualityManager)
      label += stored == QualityManager::kAutomatic ? "Auto" : "Level " + std::to_string(stored);
    else if (stored == QualityManager::kAutomatic)
      label += "Auto (" + LevelName(*qualityManager, qualityManager->AutomaticLevel()) + ")";
    else
      label += LevelName(*qualityManager, stored);
    txtQuality->text = label;
  }
  if (txtShowFps) txtShowFps->text = FpsShown() ? "FPS counter: On" : "FPS counter: Off";
}

void GraphicsOptions::Describe(engine::TypeBuilder<GraphicsOptions>& t) {
  t.Field("qualityManager", &GraphicsOptions::qualityManager)
      .Field("txtQuality", &GraphicsOptions::txtQuality)
      .Field("fpsCounter", &GraphicsOptions::fpsCounter)
      .Field("txtShowFps", &GraphicsOptions::txtShowFps);
  t.Method("NextQuality", &GraphicsOptions::NextQuality);
  t.Method("ToggleFps", &GraphicsOptions::ToggleFps);
  t.Method("SetFpsShown", &GraphicsOptions::SetFpsShown);
}
