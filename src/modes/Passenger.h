#pragma once
// One passenger of a taxi level: the pick-up zone and the drop-off zone chosen for them (empty
// until chosen).

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

class Passenger {
public:
  engine::Ref<engine::Object> pickPoint;
  engine::Ref<engine::Object> dropPoint;

  static void Describe(engine::TypeBuilder<Passenger>& t) {
    t.Field("pickPoint", &Passenger::pickPoint).Field("dropPoint", &Passenger::dropPoint);
  }
};
