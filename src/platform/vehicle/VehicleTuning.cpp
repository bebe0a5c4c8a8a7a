/*
 * Converts between a JSON record and a VehicleTuning. Load fetches the file and hands it to Read,
 * which starts from the default car, lets a TuningReader fill in the fields and then checks the
 * values that depend on each other. Neither reports failure to its caller: problems go to the log
 * as warnings and defaults stand in. ToJson writes the same keys that Read looks up, so a new
 * field has to be added to the struct, to Read and to ToJson under one name.
 */
#include "platform/vehicle/VehicleTuning.h"

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/vehicle/TuningReader.h"

namespace vehicle {

// The record is read into a car that already holds the defaults, so each field carries its own
// fallback into the reader. `where` only labels the warnings; Load passes the resource path.
VehicleTuning VehicleTuning::Read(const nlohmann::json& record, const std::string& where) {
  VehicleTuning s;
  // An array, string or null ends here with the untouched defaults, before a reader is built on
  // it.
  if (!record.is_object()) {
    engine::Log::Warning(where + " is not a record of vehicle numbers; using the default car");
    return s;
  }
  const TuningReader r(record, where);
  r.Text("name", s.name);
  r.Number("mass", s.mass, 50, 50000);
  // The three vectors are handed over without limits, unlike the numbers, which each come with a
  // lower and an upper bound.
  r.Vector("centerOfMass", s.centerOfMass);
  r.Vector("bodySize", s.bodySize);
  r.Vector("bodyCenter", s.bodyCenter);
  r.Number("bodyFriction", s.bodyFriction, 0, 2);
  r.Number("enginePower", s.enginePower, 1000, 2e6f);
  r.Number("maxDriveForce", s.maxDriveForce, 100, 2e5f);
  r.Number("reverseTopSpeed", s.reverseTopSpeed, 1, 100);
  r.Number("brakeForce", s.brakeForce, 100, 5e5f);
  r.Number("handbrakeForce", s.handbrakeForce, 0, 5e5f);
  r.Number("frontBrakeShare", s.frontBrakeShare, 0, 1);
  // The text starts as the name of the current layout, so a record without "drive" falls through
  // to the matching branch and causes no warning. The comparison is case-sensitive: "Front" is
  // reported and the rear default stays.
  std::string drive = s.drive == DriveLayout::Front ? "front" : s.drive == DriveLayout::All ? "all" : "rear";
  r.Text("drive", drive);
  if (drive == "front") s.drive = DriveLayout::Front;
  else if (drive == "all") s.drive = DriveLayout::All;
  else if (drive == "rear") s.drive = DriveLayout::Rear;
  else engine::Log::Warning(where + ".drive \"" + drive + "\" is not front, rear or all; keeping the default");
  r.Number("dragCoefficient", s.dragCoefficient, 0, 3);
  r.Number("frontalArea", s.frontalArea, 0.1f, 20);
  r.Number("rollingResistance", s.rollingResistance, 0, 0.5f);
  r.Number("engineBraking", s.engineBraking, 0, 1e5f);
  r.Number("wheelRadius", s.wheelRadius, 0.05f, 2);
  r.Number("suspensionDistance", s.suspensionDistance, 0.05f, 2);
  r.Number("suspensionStiffness", s.suspensionStiffness, 1, 500);
  r.Number("dampingCompression", s.dampingCompression, 0, 100);
  r.Number("dampingRelaxation", s.dampingRelaxation, 0, 100);
  r.Number("rollInfluence", s.rollInfluence, 0, 1);
  r.Number("tyreGrip", s.tyreGrip, 0.1f, 5);
  // Both axles may be negative because they are z positions from the car's origin. Each range
  // alone still allows the rear axle in front of the front one, hence the check at the end.
  r.Number("frontAxle", s.frontAxle, -10, 10);
  r.Number("rearAxle", s.rearAxle, -10, 10);
  r.Number("track", s.track, 0.3f, 5);
  r.Number("tankCapacity", s.tankCapacity, 0.1f, 1000);
  r.Number("idleConsumption", s.idleConsumption, 0, 10);
  r.Number("throttleConsumption", s.throttleConsumption, 0, 100);
  r.Number("distanceConsumption", s.distanceConsumption, 0, 100);
  r.Number("damageThreshold", s.damageThreshold, 0, 1e7f);
  r.Number("fullDamageImpulse", s.fullDamageImpulse, 1, 1e8f);
  r.Number("damagePowerLoss", s.damagePowerLoss, 0, 1);
  r.Number("steeringWheelTurn", s.steeringWheelTurn, 0, 1080);
  r.Number("cameraDistance", s.cameraDistance, 0.5f, 100);
  r.Number("cameraHeight", s.cameraHeight, -10, 100);
  // Equal axles are refused too, as they leave no wheelbase. A record with only rearAxle 1.5 meets
  // the default frontAxle 1.35 and fails. Both values are reset together, since one default beside
  // one value from the file could still be the wrong way round: front 2 and rear 3 would become
  // 1.35 and 3.
  if (s.frontAxle <= s.rearAxle) {
    engine::Log::Warning(where + ": frontAxle must lie ahead of rearAxle; keeping the default axles");
    s.frontAxle = VehicleTuning{}.frontAxle;
    s.rearAxle = VehicleTuning{}.rearAxle;
  }
  return s;
}

VehicleTuning VehicleTuning::Load(const std::string& resourcePath) {
  const auto json = engine::Assets::LoadJson(resourcePath);
  if (!json) {
    engine::Log::Warning("vehicle numbers " + resourcePath + " not found; using the default car");
    return VehicleTuning{};
  }
  return Read(*json, resourcePath);
}

// Values are written unchecked, so a number set in code outside the limits in Read may not survive
// being read back. Vectors become arrays in x, y, z order, the layout handed back to Read.
nlohmann::json VehicleTuning::ToJson() const {
  auto v = [](const glm::vec3& x) { return nlohmann::json::array({x.x, x.y, x.z}); };
  return {{"name", name},
          {"mass", mass},
          {"centerOfMass", v(centerOfMass)},
          {"bodySize", v(bodySize)},
          {"bodyCenter", v(bodyCenter)},
          {"bodyFriction", bodyFriction},
          {"enginePower", enginePower},
          {"maxDriveForce", maxDriveForce},
          {"reverseTopSpeed", reverseTopSpeed},
          {"brakeForce", brakeForce},
          {"handbrakeForce", handbrakeForce},
          {"frontBrakeShare", frontBrakeShare},
          {"drive", drive == DriveLayout::Front ? "front" : drive == DriveLayout::All ? "all" : "rear"},
          {"dragCoefficient", dragCoefficient},
          {"frontalArea", frontalArea},
          {"rollingResistance", rollingResistance},
          {"engineBraking", engineBraking},
          {"wheelRadius", wheelRadius},
          {"suspensionDistance", suspensionDistance},
          {"suspensionStiffness", suspensionStiffness},
          {"dampingCompression", dampingCompression},
          {"dampingRelaxation", dampingRelaxation},
          {"rollInfluence", rollInfluence},
          {"tyreGrip", tyreGrip},
          {"frontAxle", frontAxle},
          {"rearAxle", rearAxle},
          {"track", track},
          {"tankCapacity", tankCapacity},
          {"idleConsumption", idleConsumption},
          {"throttleConsumption", throttleConsumption},
          {"distanceConsumption", distanceConsumption},
          {"damageThreshold", damageThreshold},
          {"fullDamageImpulse", fullDamageImpulse},
          {"damagePowerLoss", damagePowerLoss},
          {"steeringWheelTurn", steeringWheelTurn},
          {"cameraDistance", cameraDistance},
          {"cameraHeight", cameraHeight}};
}

} // namespace vehicle
