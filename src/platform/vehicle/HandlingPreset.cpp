/*
 * Converts one handling preset between JSON and its struct. Read starts from the struct's defaults
 * and passes each field to a TuningReader with its allowed range; ToJson writes the same keys
 * back. A new field therefore has to be added to both.
 */
#include "platform/vehicle/HandlingPreset.h"

#include "platform/vehicle/TuningReader.h"

namespace vehicle {

HandlingPreset HandlingPreset::Read(DriveBehavior behavior, const nlohmann::json& record, const std::string& where) {
  HandlingPreset p;
  p.behavior = behavior;
  const TuningReader r(record, where, TuningReader::Missing::Error);
  r.Number("grip", p.grip, 0.1f, 5);
  r.Number("rearGrip", p.rearGrip, 0.1f, 3);
  r.Number("steerRate", p.steerRate, 0.2f, 30);
  r.Number("maxSteer", p.maxSteer, 5, 60);
  r.Number("highSpeedSteer", p.highSpeedSteer, 0.05f, 1);
  r.Number("steerFalloffSpeed", p.steerFalloffSpeed, 10, 400);
  r.Number("topSpeed", p.topSpeed, 20, 500);
  r.Number("power", p.power, 0.1f, 10);
  r.Number("brake", p.brake, 0.1f, 5);
  r.Number("handbrakeGrip", p.handbrakeGrip, 0.02f, 1);
  // Capped below 1 so that full throttle leaves the rear axle at least a twentieth of its grip.
  r.Number("powerOversteer", p.powerOversteer, 0, 0.95f);
  r.Number("stability", p.stability, 0, 1);
  r.Number("tractionControl", p.tractionControl, 0, 1);
  r.Number("driftAssist", p.driftAssist, 0, 1);
  r.Number("maxDriftAngle", p.maxDriftAngle, 10, 80);
  // The range reaches down to -1 because a negative share is a valid choice, meaning the car's own
  // layout.
  r.Number("rearDriveShare", p.rearDriveShare, -1, 1);
  r.Number("downforce", p.downforce, 0, 20);
  return p;
}

// The behaviour itself is not written, so whoever reads the record back must supply it. The list
// of key and value pairs becomes a JSON object.
nlohmann::json HandlingPreset::ToJson() const {
  return {{"grip", grip},
          {"rearGrip", rearGrip},
          {"steerRate", steerRate},
          {"maxSteer", maxSteer},
          {"highSpeedSteer", highSpeedSteer},
          {"steerFalloffSpeed", steerFalloffSpeed},
          {"topSpeed", topSpeed},
          {"power", power},
          {"brake", brake},
          {"handbrakeGrip", handbrakeGrip},
          {"powerOversteer", powerOversteer},
          {"stability", stability},
          {"tractionControl", tractionControl},
          {"driftAssist", driftAssist},
          {"maxDriftAngle", maxDriftAngle},
          {"rearDriveShare", rearDriveShare},
          {"downforce", downforce}};
}

} // namespace vehicle
