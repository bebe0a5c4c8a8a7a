#include "app/GameSetup.h"

#include "audio/AudioComponents.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"

void GameSetup::RegisterComponents() {
  RegisterAudioComponents();
}

void GameSetup::InstallSystems(engine::Engine& engine) {
  audio::AudioManager::Current().Reset();
  audio::AudioOutput::Current().Reset();
  engine.AddSystem<audio::AudioSystem>();
}
