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
