/*
 * Each enabling starts a delayed call that switches another object on; with no target set, the
 * call does nothing when it comes due.
 */
#include "presentation/EnableAfterTime.h"

#include "platform/engine/Object.h"

void EnableAfterTime::OnEnabled() {
  Invoke([this] { EnableAfterDelay(); }, delay);
}

void EnableAfterTime::EnableAfterDelay() {
  if (targetObject) targetObject->SetActive(true);
}

void EnableAfterTime::Describe(engine::TypeBuilder<EnableAfterTime>& t) {
  t.Field("targetObject", &EnableAfterTime::targetObject).Field("delay", &EnableAfterTime::delay);
  t.Method("EnableAfterDelay", &EnableAfterTime::EnableAfterDelay);
}
