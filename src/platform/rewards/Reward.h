#pragma once
// One reward of a calendar, as scene data: what it is ("coins", "keys"), how many, and its
// picture (a sprite name). Timed rewards also say how long their timer runs.

#include <string>

#include "platform/engine/TypeBuilder.h"

namespace rewards {

struct Reward {
  std::string unit;
  int reward = 0;
  std::string sprite;
  // Timed rewards: seconds from a claim until the reward can be claimed again.
  double timerSeconds = 0;

  static void Describe(engine::TypeBuilder<Reward>& t);
};

} // namespace rewards
