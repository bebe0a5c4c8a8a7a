/*
 * Each enabling queues one delayed call that switches the component's own object off; Describe
 * also lists that method by name.
 */
#include "presentation/DisableObject.h"

#include "platform/engine/Object.h"

void DisableObject::OnEnabled() {
  Invoke([this] { DisableAfterTime(); }, wait);
}

void DisableObject::DisableAfterTime() { GetObject().SetActive(false); }

void DisableObject::Describe(engine::TypeBuilder<DisableObject>& t) {
  t.Field("wait", &DisableObject::wait);
  t.Method("DisableAfterTime", &DisableObject::DisableAfterTime);
}
