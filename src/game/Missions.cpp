/*
 * Registers the scene-data fields of one mission row under their names, the nested player and
 * challanger records among them.
 */
#include "game/Missions.h"

void Missions::Describe(engine::TypeBuilder<Missions>& t) {
  // Each string is the name its field is registered under, so the spellings here (challanger,
  // distenceToCover, boxesToDistruct) have to match the ones the scene data uses. itemsTemplate is
  // left out on purpose, because it is filled at run time and not read from the scene.
  t.Field("player", &Missions::player)
      .Field("challanger", &Missions::challanger)
      .Field("missionType", &Missions::missionType)
      .Field("missionZone", &Missions::missionZone)
      .Field("missionItems", &Missions::missionItems)
      .Field("missionStatement", &Missions::missionStatement)
      .Field("savedTimeForMissionFail", &Missions::savedTimeForMissionFail)
      .Field("givenTime", &Missions::givenTime)
      .Field("reduceTime_ForNextMission", &Missions::reduceTime_ForNextMission)
      .Field("minimumtime_ForMission", &Missions::minimumtime_ForMission)
      .Field("scoreReward", &Missions::scoreReward)
      .Field("successCounter", &Missions::successCounter)
      .Field("distenceToCover", &Missions::distenceToCover)
      .Field("boxesToDistruct", &Missions::boxesToDistruct)
      .Field("driftPointsToEarn", &Missions::driftPointsToEarn)
      .Field("checkPointsToPick", &Missions::checkPointsToPick)
      .Field("startpos", &Missions::startpos)
      .Field("afterMissionPos", &Missions::afterMissionPos)
      .Field("isCompletedOnce", &Missions::isCompletedOnce)
      .Field("minimumTimeReached", &Missions::minimumTimeReached);
}
