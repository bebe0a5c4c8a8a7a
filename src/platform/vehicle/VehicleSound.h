#pragma once
// The sound of a drivable car: an engine hum whose pitch rises with speed and throttle, a
// tyre squeal that swells while the car drifts, and a thump when it hits something hard enough
// (louder the harder, at most one every quarter second). Both play on the engine's audio output
// directly (not through the audio manager), so the player's master volume scales them once.
// Sits beside the car's VehicleController; silent while the game is paused or the engine is off.

#include "platform/audio/AudioBackend.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace physics {
class Collision;
}

namespace vehicle {

class VehicleController;

class VehicleSound : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<VehicleSound>& t);

  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void OnCollision(const physics::Collision& collision) override;

  audio::VoiceId EngineVoice() const { return engineVoice_; }
  audio::VoiceId SkidVoice() const { return skidVoice_; }
  audio::VoiceId ImpactVoice() const { return impactVoice_; }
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
  float impactThreshold_ = 1500.0f; // N·s of collision impulse for the quietest thump
  float impactFull_ = 15000.0f;     // N·s for the loudest
  float impactVolume_ = 0.9f;

  audio::VoiceId engineVoice_ = audio::kNoVoice;
  audio::VoiceId skidVoice_ = audio::kNoVoice;
  audio::VoiceId impactVoice_ = audio::kNoVoice;
  double lastImpact_ = -1e9; // real time of the last thump
  float skidLevel_ = 0;
  float pitch_ = 0;
};

} // namespace vehicle
