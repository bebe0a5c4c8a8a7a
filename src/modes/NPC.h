#pragma once
// One look of the passenger figure: the object holding the look's meshes (a child of the
// figure) and the joint map the figure's animator must use with it.

#include "modes/Gender.h"
#include "platform/animation/Avatar.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class NPC {
public:
  engine::Ref<engine::Object> gfx;
  engine::Ref<animation::Avatar> avatar;
  Gender gender = Gender::Male;

  static void Describe(engine::TypeBuilder<NPC>& t) {
    t.Field("gfx", &NPC::gfx).Field("avatar", &NPC::avatar).Field("gender", &NPC::gender);
  }
};
