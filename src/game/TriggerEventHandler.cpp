/*
 * Turns the three trigger callbacks into events, each behind the same tag test on the object that
 * owns the other collider, so contacts with another tag run nothing.
 */
#include "game/TriggerEventHandler.h"

#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

void TriggerEventHandler::OnTriggerEntered(physics::Collider& other) {
  if (other.GetObject().CompareTag(tagToCompare)) Enter.Invoke();
}

void TriggerEventHandler::OnTriggerStayed(physics::Collider& other) {
  // Runs for every stay callback, so actions wired here must bear being repeated.
  if (other.GetObject().CompareTag(tagToCompare)) Stay.Invoke();
}

void TriggerEventHandler::OnTriggerLeft(physics::Collider& other) {
  if (other.GetObject().CompareTag(tagToCompare)) Exit.Invoke();
}

void TriggerEventHandler::Describe(engine::TypeBuilder<TriggerEventHandler>& t) {
  t.Field("tagToCompare", &TriggerEventHandler::tagToCompare)
      .Field("Enter", &TriggerEventHandler::Enter)
      .Field("Exit", &TriggerEventHandler::Exit)
      .Field("Stay", &TriggerEventHandler::Stay);
}
