/*
 * Swaps the looks of a single figure and moves it over the ground. OnStarted picks a first look
 * through RandomNPC; WalkTo only records a goal and sets the animator's speed, and OnFrame then
 * does the moving until it arrives and calls StopWalking. The walking_ flag links the two: while
 * it is false, OnFrame leaves the transform alone, so other code may place or parent the figure.
 */
#include "modes/PassengerNPC.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

void PassengerNPC::OnStarted() {
  animator = GetComponent<animation::Animator>();
  RandomNPC();
}

void PassengerNPC::RandomNPC() {
  if (npcs.empty()) return;
  for (NPC& n : npcs)
    if (engine::Object* g = n.gfx.Get()) g->SetActive(false);
  // Used as an index, so the upper bound must be exclusive: three looks give 0, 1 or 2.
  current_ = engine::Random::Range(0, static_cast<int>(npcs.size()));
  NPC& chosen = npcs[static_cast<std::size_t>(current_)];
  if (engine::Object* g = chosen.gfx.Get()) g->SetActive(true);
  if (animation::Animator* a = animator.Get()) a->SetAvatar(chosen.avatar.Get());
}

void PassengerNPC::WalkTo(const glm::vec3& target) {
  target_ = target;
  walking_ = true;
  if (animation::Animator* a = animator.Get()) a->SetFloat("Speed", walkSpeed);
}

void PassengerNPC::StopWalking() {
  if (!walking_) return;
  walking_ = false;
  if (animation::Animator* a = animator.Get()) a->SetFloat("Speed", 0.0f);
}

void PassengerNPC::OnFrame() {
  if (!walking_) return;
  engine::Transform& t = GetTransform();
  const glm::vec3 at = t.Position();
  const glm::vec3 to(target_.x - at.x, 0.0f, target_.z - at.z);
  const float left = glm::length(to);
  const float step = walkSpeed * static_cast<float>(engine::Time::DeltaTime());
  // Landing exactly on the goal avoids overshoot and a division by zero below. At 1.4 m/s a 0.02 s
  // frame steps 0.028 m, so 0.02 m left ends the walk. A pace of zero or less jumps straight to
  // the goal, as it could never be reached.
  if (left <= step || left < 1e-3f || walkSpeed <= 0.0f) {
    t.SetPosition(glm::vec3(target_.x, at.y, target_.z));
    StopWalking();
    return;
  }
  const glm::vec3 dir = to / left;
  // The figure faces +z; turn it about the vertical onto its heading.
  t.SetPositionAndRotation(at + dir * step, glm::angleAxis(std::atan2(dir.x, dir.z), glm::vec3(0.0f, 1.0f, 0.0f)));
}

void PassengerNPC::Describe(engine::TypeBuilder<PassengerNPC>& t) {
  t.Field("npcs", &PassengerNPC::npcs).Field("animator", &PassengerNPC::animator).Field("walkSpeed", &PassengerNPC::walkSpeed);
  t.Method("RandomNPC", &PassengerNPC::RandomNPC);
}
