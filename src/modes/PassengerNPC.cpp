#include "modes/PassengerNPC.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

void PassengerNPC::OnStarted() {
  animator = GetComponent<animation::Animator>();
  RandomNPC();
}

void PassengerNPC::RandomNPC() {
  if (npcs.empty()) return;
  for (NPC& n : npcs)
    if (engine::Object* g = n.gfx.Get()) g->SetActive(false);
  current_ = engine::Random::Range(0, static_cast<int>(npcs.size()));
  NPC& chosen = npcs[static_cast<std::size_t>(current_)];
  if (engine::Object* g = chosen.gfx.Get()) g->SetActive(true);
  if (animation::Animator* a = animator.Get()) a->SetAvatar(chosen.avatar.Get());
}

void PassengerNPC::Describe(engine::TypeBuilder<PassengerNPC>& t) {
  t.Field("npcs", &PassengerNPC::npcs).Field("animator", &PassengerNPC::animator);
  t.Method("RandomNPC", &PassengerNPC::RandomNPC);
}
