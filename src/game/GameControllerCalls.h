#pragma once
// The calls the player car's sensor and the props make into the scene controller
// (GameController::ins). Each one is skipped while the scene has no controller, so a sensor or
// prop also works in a scene (or test) without one.

#include <string>

#include "progress/MissionType.h"

class DirectionArrow;
namespace vehicle {
class ChaseCamera;
}

class GameControllerCalls {
public:
  // A scene controller exists.
  static bool Exists();

  static void CPandDistenceShow(int required, int scored);
  static void CPandDistenceShow(bool status);
  static void ShowDriftScore(float score, int required, bool status);
  static void ShowDriftScore(bool status);
  static void ShowTimer(int givenTime, bool status);
  static void ShowTimer(bool status);
  static void MissionCompleteShow(bool status, float time);
  static void SetCurrentMission(MissionType type, int index);
  static void ShowMissionStatement(const std::string& statment, bool status);
  static void showPickScore(int score);
  static void CheckpointSfx();
  static void PickUpCarSfx();
  static void CrashWoodSfx();
  static void ChangeDriveBehavior(int bhvrIndex);
  static void SetRemoveMissionStatement(bool value);
  static void SetStartTimer(bool value);

  // Fields read; null without a controller.
  static DirectionArrow* dirArrow();
  static vehicle::ChaseCamera* vehicleCamera();
};
