#pragma once
// On the one passenger figure: gives it one of several looks at random, when it starts and
// whenever the taxi controller brings on the next passenger.

#include <vector>

#include "modes/NPC.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace animation {
class Animator;
}

class PassengerNPC : public engine::Component {
public:
  std::vector<NPC> npcs;
  engine::Ref<animation::Animator> animator;

  void OnStarted() override;
  // Hides every look, shows one chosen uniformly and gives the animator its avatar.
  void RandomNPC();
  // The look shown last (-1 before the first choice).
  int Current() const { return current_; }

  static void Describe(engine::TypeBuilder<PassengerNPC>& t);

private:
  int current_ = -1;
};
