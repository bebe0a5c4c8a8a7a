#pragma once
// One wheel set of the wheel catalog: the model copied onto every wheel of a vehicle and the
// icon of its garage button.

#include <string>

#include "garage/Item.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

struct ChangableWheels : Item {
  engine::Ref<engine::Object> wheel;
  // Sprite name.
  std::string icon;

  static void Describe(engine::TypeBuilder<ChangableWheels>& t) {
    DescribeItem(t);
    t.Field("wheel", &ChangableWheels::wheel).Field("icon", &ChangableWheels::icon);
  }
};
