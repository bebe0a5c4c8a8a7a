/*
 * Hands the component's registered fields to the sound manager on start; a track name missing from
 * the sound table plays nothing.
 */
#include "audio/GameMusic.h"

#include "audio/SoundManager.h"

void GameMusic::OnStarted() { SoundManager::Ins()->PlayMusic(music, volume, loop, persist); }

void GameMusic::Describe(engine::TypeBuilder<GameMusic>& t) {
  t.Field("music", &GameMusic::music)
      .Field("volume", &GameMusic::volume)
      .Field("loop", &GameMusic::loop)
      .Field("persist", &GameMusic::persist);
}
