#pragma once
// On each career mission zone: the zone's mission kind, and the row of the scene controller's
// mission table whose zone this is (found when the zone starts; 0 when no row names it).

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "progress/MissionType.h"

class MissionTypeSelect : public engine::Component {
public:
  MissionType missionType = MissionType::checkPoints;
  int missionNo = 0;

  void OnStarted() override;

  static void Describe(engine::TypeBuilder<MissionTypeSelect>& t);
};
