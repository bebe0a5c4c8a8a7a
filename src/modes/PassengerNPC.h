#pragma once
// On the one passenger figure: gives it one of several looks at random, when it starts and
// whenever the taxi controller brings on the next passenger; walks the figure on the ground
// (turning it to its heading, the animator's "Speed" showing the walk) when the taxi
// controller sends it to the car door or away from the car.

#include <vector>

#include <glm/vec3.hpp>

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
  // Walking pace, metres per second of game time.
  float walkSpeed = 1.4f;

  void OnStarted() override;
  void OnFrame() override;
  // Hides every look, shows one chosen uniformly and gives the animator its avatar.
  void RandomNPC();
  // The look shown last (-1 before the first choice).
  int Current() const { return current_; }
  // Walks straight towards `target` on the ground plane (the figure keeps its height) until
  // it arrives, is placed elsewhere or StopWalking is called.
  void WalkTo(const glm::vec3& target);
  // Ends a walk where the figure stands; the animator goes back to standing.
  void StopWalking();
  bool Walking() const { return walking_; }

  static void Describe(engine::TypeBuilder<PassengerNPC>& t);

private:
  int current_ = -1;
  bool walking_ = false;
  glm::vec3 target_{0.0f};
};
