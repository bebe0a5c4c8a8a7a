/*
 * Links a zone to its mission by a linear search at start, comparing objects by identity; the
 * first matching row wins.
 */
#include "game/MissionTypeSelect.h"

#include "game/GameController.h"

void MissionTypeSelect::Describe(engine::TypeBuilder<MissionTypeSelect>& t) {
  t.Field("missionType", &MissionTypeSelect::missionType).Field("missionNo", &MissionTypeSelect::missionNo);
}

void MissionTypeSelect::OnStarted() {
  GameController* g = GameController::ins();
  if (!g) return;
  for (std::size_t i = 0; i < g->missions.size(); ++i) {
    if (g->missions[i].missionZone.Get() == &GetObject()) {
      // Rows are numbered from 0, so a zone in the third row gets 2.
      missionNo = static_cast<int>(i);
      return;
    }
  }
}
