/*
 * Passes the engine's frame end and scene unload on to the current manager and output, manager
 * first.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"

namespace audio {

void AudioSystem::FrameEnd(double realDelta) {
  AudioManager::Current().Update(realDelta);
  AudioOutput::Current().Update(realDelta);
}

void AudioSystem::SceneUnloaded() { AudioManager::Current().OnSceneUnloaded(); }

} // namespace audio
