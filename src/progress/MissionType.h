#pragma once
// The kind of a career mission. Kinds 0..5 run against a countdown; taxi and parking are run by
// their own mode controllers.

enum class MissionType : int {
  checkPoints = 0,
  crossDistence = 1,
  highJump = 2,
  stunts = 3,
  earnWithDrift = 4,
  destruction = 5,
  taxi = 6,
  parking = 7,
};

// The kinds 0..5, which run against the countdown (taxi and parking do not).
constexpr bool IsCountdownKind(MissionType t) {
  switch (t) {
    case MissionType::checkPoints:
    case MissionType::crossDistence:
    case MissionType::highJump:
    case MissionType::stunts:
    case MissionType::earnWithDrift:
    case MissionType::destruction: return true;
    case MissionType::taxi:
    case MissionType::parking: return false;
  }
  return false;
}
