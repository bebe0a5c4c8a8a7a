#include "app/GameSetup.h"

#include "audio/AudioComponents.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

void GameSetup::RegisterComponents() {
  ui::RegisterUiComponents();
  RegisterAudioComponents();
}

void GameSetup::InstallSystems(engine::Engine& engine) {
  audio::AudioManager::Current().Reset();
  audio::AudioOutput::Current().Reset();
  engine.AddSystem<audio::AudioSystem>();
  ui::UiScreen::Of(engine); // 1280x720 until a window says otherwise
  ui::UiInput::Of(engine);
}
