#pragma once
// The sound of a drivable car: an engine hum whose pitch rises with speed and throttle, and a
// tyre squeal that swells while the car drifts. Both play on the engine's audio output
// directly (not through the audio manager), so the player's master volume scales them once.
// Sits beside the car's VehicleController; silent while the game is paused or the engine is off.

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace vehicle {

class VehicleController;

class VehicleSound : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<VehicleSound>& t);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnDestroyed() override;

  audio::VoiceId EngineVoice() const { return engineVoice_; }
  audio::VoiceId SkidVoice() const { return skidVoice_; }
  // The engine's pitch for a speed (km/h) and throttle (0..1).
  float EnginePitch(float speed, float throttle) const;

private:
  void Release();

  // Scene fields.
  float idlePitch_ = 0.7f;
  float topPitch_ = 2.2f;
  float topPitchSpeed_ = 140.0f; // km/h at which the engine reaches its top pitch
  float engineVolume_ = 0.45f;
  float skidVolume_ = 0.6f;
  float skidFade_ = 6.0f; // per second: how quickly the squeal follows the drift

  audio::VoiceId engineVoice_ = audio::kNoVoice;
  audio::VoiceId skidVoice_ = audio::kNoVoice;
  float skidLevel_ = 0;
  float pitch_ = 0;
};

} // namespace vehicle
