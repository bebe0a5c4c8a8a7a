#include "platform/setup/PlatformSetup.h"

#include "platform/ads/AdComponents.h"
#include "platform/ads/AdNetworkSystem.h"
#include "platform/analytics/AnalyticsSystem.h"
#include "platform/animation/AnimationComponents.h"
#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSystem.h"
#include "platform/device/LocalConfig.h"
#include "platform/effects/EffectsComponents.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputComponents.h"
#include "platform/input/Keyboard.h"
#include "platform/input/MenuKeys.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderComponents.h"
#include "platform/rewards/RewardComponents.h"
#include "platform/traffic/TrafficComponents.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "platform/vehicle/VehicleComponents.h"

void PlatformSetup::RegisterComponents() {
  ui::RegisterUiComponents();
  input::RegisterInputComponents();
  render::RegisterRenderComponents();
  RegisterPhysicsComponents();
  traffic::RegisterTrafficComponents();
  vehicle::RegisterVehicleComponents();
  ads::RegisterAdComponents();
  rewards::RegisterRewardComponents();
  effects::RegisterEffectsComponents();
  animation::RegisterAnimationComponents();
}

void PlatformSetup::InstallSystems(engine::Engine& engine) {
  audio::AudioManager::Current().Reset();
  audio::AudioOutput::Current().Reset();
  engine.AddSystem<audio::AudioSystem>();
  engine.AddSystem<physics::PhysicsWorld>();
  ui::UiScreen::Of(engine); // 1280x720 until a window says otherwise
  // The interface is laid out for 1280x720 and scaled to the screen it is shown on.
  ui::UiScreen::Of(engine).SetReferenceSize({ui::UiScreen::kDefaultWidth, ui::UiScreen::kDefaultHeight});
  ui::UiInput::Of(engine);
  input::Keyboard::Of(engine);
  input::MenuKeys::Of(engine); // after the keyboard: reads this frame's keys
  // The ad network and analytics stand-ins start afresh, with no data folder until the run
  // names one (device::LocalConfig::SetDataFolder).
  device::LocalConfig::Reset();
  engine.AddSystem<ads::AdNetworkSystem>();
  engine.AddSystem<analytics::AnalyticsSystem>();
}
