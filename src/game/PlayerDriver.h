#pragma once
// The player's side of a mission dialogue: the lines the player's driver says, in order.

#include <string>
#include <vector>

#include "platform/engine/TypeBuilder.h"

class PlayerDriver {
public:
  std::vector<std::string> Dialogue;

  static void Describe(engine::TypeBuilder<PlayerDriver>& t) { t.Field("Dialogue", &PlayerDriver::Dialogue); }
};
