/*
 * Each enable schedules one delayed call, which then asks the sound manager for `sfx` by its name.
 */
#include "audio/PlaySfxOnEnable.h"

#include "audio/SoundManager.h"

void PlaySfxOnEnable::OnEnabled() { Invoke([this] { PlaySFX(); }, delay); }

void PlaySfxOnEnable::PlaySFX() { SoundManager::Ins()->PlaySoundFX(sfx); }

void PlaySfxOnEnable::Describe(engine::TypeBuilder<PlaySfxOnEnable>& t) {
  t.Field("sfx", &PlaySfxOnEnable::sfx).Field("delay", &PlaySfxOnEnable::delay);
  t.Method("PlaySFX", &PlaySfxOnEnable::PlaySFX);
}
