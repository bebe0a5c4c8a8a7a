#include "platform/vehicle/HandlingPreset.h"

#include "platform/vehicle/TuningReader.h"

namespace vehicle {

HandlingPreset HandlingPreset::Defaults(DriveBehavior behavior) {
  HandlingPreset p;
  p.behavior = behavior;
  switch (behavior) {
    case DriveBehavior::Simulator:
      // Road-car grip, slow and narrow steering at speed, no help from the car.
      p.grip = 1.05f; p.rearGrip = 1.0f; p.steerRate = 2.5f; p.maxSteer = 32; p.highSpeedSteer = 0.3f;
      p.topSpeed = 180; p.power = 1.0f; p.brake = 1.0f; p.handbrakeGrip = 0.6f; p.powerOversteer = 0.05f;
      p.stability = 0.0f; p.tractionControl = 0.0f; p.driftAssist = 0.0f; p.rearDriveShare = -1; p.downforce = 0.3f;
      break;
    case DriveBehavior::Racing:
      // Sticky tyres, downforce, quick steering, the most power and the highest top speed.
      p.grip = 1.4f; p.rearGrip = 1.05f; p.steerRate = 4.0f; p.maxSteer = 30; p.highSpeedSteer = 0.3f;
      p.topSpeed = 230; p.power = 1.55f; p.brake = 1.25f; p.handbrakeGrip = 0.55f; p.powerOversteer = 0.0f;
      p.stability = 0.25f; p.tractionControl = 0.5f; p.driftAssist = 0.0f; p.rearDriveShare = -1; p.downforce = 2.0f;
      break;
    case DriveBehavior::Drift:
      // Rear-driven, the rear lets go under power and handbrake, wide lock, slides are held.
      p.grip = 1.15f; p.rearGrip = 0.85f; p.steerRate = 5.0f; p.maxSteer = 42; p.highSpeedSteer = 0.55f;
      p.topSpeed = 170; p.power = 1.35f; p.brake = 0.9f; p.handbrakeGrip = 0.25f; p.powerOversteer = 0.55f;
      p.stability = 0.1f; p.tractionControl = 0.0f; p.driftAssist = 1.0f; p.maxDriftAngle = 45; p.rearDriveShare = 1.0f;
      p.downforce = 0.3f;
      break;
    case DriveBehavior::SemiArcade:
      // Forgiving road car: more grip than real, some stability help.
      p.grip = 1.3f; p.rearGrip = 1.05f; p.steerRate = 4.0f; p.maxSteer = 34; p.highSpeedSteer = 0.35f;
      p.topSpeed = 200; p.power = 1.15f; p.brake = 1.1f; p.handbrakeGrip = 0.45f; p.powerOversteer = 0.1f;
      p.stability = 0.5f; p.tractionControl = 0.7f; p.driftAssist = 0.2f; p.rearDriveShare = -1; p.downforce = 0.8f;
      break;
    case DriveBehavior::Fun:
      // The game's grip behaviour: planted, all-wheel drive, sharp steering, hard to spin.
      p.grip = 1.6f; p.rearGrip = 1.1f; p.steerRate = 5.0f; p.maxSteer = 36; p.highSpeedSteer = 0.3f;
      p.topSpeed = 190; p.power = 1.25f; p.brake = 1.15f; p.handbrakeGrip = 0.55f; p.powerOversteer = 0.0f;
      p.stability = 0.8f; p.tractionControl = 1.0f; p.driftAssist = 0.0f; p.rearDriveShare = 0.5f; p.downforce = 1.0f;
      break;
  }
  return p;
}

HandlingPreset HandlingPreset::Read(DriveBehavior behavior, const nlohmann::json& record, const std::string& where) {
  HandlingPreset p = Defaults(behavior);
  const TuningReader r(record, where);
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
  r.Number("powerOversteer", p.powerOversteer, 0, 0.95f);
  r.Number("stability", p.stability, 0, 1);
  r.Number("tractionControl", p.tractionControl, 0, 1);
  r.Number("driftAssist", p.driftAssist, 0, 1);
  r.Number("maxDriftAngle", p.maxDriftAngle, 10, 80);
  r.Number("rearDriveShare", p.rearDriveShare, -1, 1);
  r.Number("downforce", p.downforce, 0, 20);
  return p;
}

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
