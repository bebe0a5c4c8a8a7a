/*
 * A one-way flag lets the first call schedule the delayed removal; repeats return early and do not
 * schedule another.
 */
#include "game/DestroyAble.h"

#include "platform/engine/Engine.h"

void DestroyAble::PhysX() {
  if (isTriggered) return;
  isTriggered = true;
  GetEngine().Destroy(&GetObject(), timeOut);
}

void DestroyAble::Describe(engine::TypeBuilder<DestroyAble>& t) {
  t.Field("timeOut", &DestroyAble::timeOut).Field("isTriggered", &DestroyAble::isTriggered);
  t.Method("PhysX", &DestroyAble::PhysX);
}
