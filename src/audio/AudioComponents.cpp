/*
 * Enters the audio component classes in the engine's shared type registry, each under a string
 * equal to its class name.
 */
#include "audio/AudioComponents.h"

#include "audio/GameMusic.h"
#include "audio/PlaySFX_OnClick.h"
#include "audio/PlaySfxOnEnable.h"
#include "audio/SoundManager.h"
#include "platform/engine/TypeRegistry.h"

void RegisterAudioComponents() {
  auto& r = engine::TypeRegistry::Instance();
  r.Register<SoundManager>("SoundManager");
  r.Register<GameMusic>("GameMusic");
  r.Register<PlaySFX_OnClick>("PlaySFX_OnClick");
  r.Register<PlaySfxOnEnable>("PlaySfxOnEnable");
}
