#pragma once
// One career mission of the game scene's mission table: its kind, zone and props, statement,
// time limits, targets and the state it gathers while the scene lives (nothing is persisted).
//
// The table lives in GameController::missions and is never resized while the scene runs, so the
// scene controller and the player car's sensor keep plain pointers to its rows.

#include <string>

#include "game/Challanger.h"
#include "game/PlayerDriver.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "progress/MissionType.h"

class Missions {
public:
  PlayerDriver player;
  Challanger challanger;
  MissionType missionType = MissionType::checkPoints;
  // Trigger tagged "mission" with a MissionTypeSelect on it.
  engine::Ref<engine::Object> missionZone;
  // Checkpoints, boxes, end marker, taxi props: shown while the mission runs.
  engine::Ref<engine::Object> missionItems;
  std::string missionStatement;
  // Time limit of the running attempt (seconds); written back to givenTime when it fails.
  int savedTimeForMissionFail = 0;
  // Time limit of the next attempt (seconds).
  int givenTime = 0;
  int reduceTime_ForNextMission = 0;
  int minimumtime_ForMission = 0;
  int scoreReward = 0;
  int successCounter = 0;
  int distenceToCover = 0;
  int boxesToDistruct = 0;
  int driftPointsToEarn = 0;
  int checkPointsToPick = 0;
  // Where the car is put when the mission starts, and when the player continues after it.
  engine::Ref<engine::Object> startpos;
  engine::Ref<engine::Object> afterMissionPos;
  bool isCompletedOnce = false;
  // Retired: the zone no longer selects the mission.
  bool minimumTimeReached = false;
  // Run time, not scene data: the items as authored, kept hidden once the mission is first set
  // up; each attempt plays a fresh copy of them in `missionItems`.
  engine::Ref<engine::Object> itemsTemplate;

  static void Describe(engine::TypeBuilder<Missions>& t);
};
