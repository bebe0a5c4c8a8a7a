/*
 * Passes the disable callback on to an event that Describe exposes as a field.
 */
#include "presentation/OnDisableEvent.h"

#include "platform/engine/Object.h"

void OnDisableEvent::OnDisabled() { eventDisable.Invoke(); }

void OnDisableEvent::Describe(engine::TypeBuilder<OnDisableEvent>& t) {
  t.Field("eventDisable", &OnDisableEvent::eventDisable);
}
