#pragma once
// One spoiler of the spoiler catalog: the model copied under a vehicle's spoiler mount and the
// icon of its garage button.

#include <string>

#include "garage/Item.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

struct ChangableSpoilers : Item {
  engine::Ref<engine::Object> spoiler;
  // Sprite name.
  std::string icon;

  static void Describe(engine::TypeBuilder<ChangableSpoilers>& t) {
    DescribeItem(t);
    t.Field("spoiler", &ChangableSpoilers::spoiler).Field("icon", &ChangableSpoilers::icon);
  }
};
