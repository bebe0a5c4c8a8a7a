/*
 * Reacts to a tagged collider entering by showing an effect and playing a sound; either part works
 * without the other.
 */
#include "game/WheelTrigger.h"

#include "audio/SoundManager.h"
#include "platform/engine/Object.h"
#include "platform/physics/Collider.h"

void WheelTrigger::OnTriggerEntered(physics::Collider& other) {
  if (!other.CompareTag(tagToCompare)) return;
  // Nothing here hides the effect again.
  if (engine::Object* fx = spawnFx.Get()) fx->SetActive(true);
  if (SoundManager* sm = SoundManager::Ins()) sm->PlaySoundFX("SpawnFX");
}

void WheelTrigger::Describe(engine::TypeBuilder<WheelTrigger>& t) {
  t.Field("spawnFx", &WheelTrigger::spawnFx).Field("tagToCompare", &WheelTrigger::tagToCompare);
}
