/*
 * Registers the platform's component types and then those of each game folder, and passes system
 * installation straight on to the platform.
 */
#include "app/GameSetup.h"

#include "audio/AudioComponents.h"
#include "frontend/FrontendComponents.h"
#include "game/GameComponents.h"
#include "garage/GarageComponents.h"
#include "modes/ModesComponents.h"
#include "platform/setup/PlatformSetup.h"
#include "presentation/PresentationComponents.h"
#include "services/ServicesComponents.h"

// A folder whose components scene data names needs its call in this list.
void GameSetup::RegisterComponents() {
  PlatformSetup::RegisterComponents();
  RegisterAudioComponents();
  RegisterServicesComponents();
  RegisterGarageComponents();
  RegisterGameComponents();
  RegisterModesComponents();
  RegisterFrontendComponents();
  RegisterPresentationComponents();
}

void GameSetup::InstallSystems(engine::Engine& engine) { PlatformSetup::InstallSystems(engine); }
