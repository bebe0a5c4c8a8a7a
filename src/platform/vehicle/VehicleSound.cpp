/*
 * Drives three voices on the current audio output from the state of the VehicleController on the
 * same object. OnEnabled creates them, OnFrame then steers the two loops each frame, and
 * OnCollision restarts the impact voice on its own, outside the frame path. Release gives the
 * voices back on disable and destroy and clears the smoothing state.
 */
#include "platform/vehicle/VehicleSound.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/ClipSynth.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"

namespace vehicle {

void VehicleSound::Describe(engine::TypeBuilder<VehicleSound>& t) {
  t.Field("idlePitch", &VehicleSound::idlePitch_)
      .Field("topPitch", &VehicleSound::topPitch_)
      .Field("topPitchSpeed", &VehicleSound::topPitchSpeed_)
      .Field("engineVolume", &VehicleSound::engineVolume_)
      .Field("skidVolume", &VehicleSound::skidVolume_)
      .Field("skidFade", &VehicleSound::skidFade_)
      .Field("impactThreshold", &VehicleSound::impactThreshold_)
      .Field("impactFull", &VehicleSound::impactFull_)
      .Field("impactVolume", &VehicleSound::impactVolume_);
}

float VehicleSound::EnginePitch(float speed, float throttle) const {
  const float revs = std::clamp(speed / std::max(1.0f, topPitchSpeed_), 0.0f, 1.0f);
  const float pitch = idlePitch_ + (topPitch_ - idlePitch_) * revs + 0.15f * std::clamp(throttle, 0.0f, 1.0f);
  return std::max(0.1f, pitch);
}

void VehicleSound::OnEnabled() {
  auto& out = audio::AudioOutput::Current();
  if (!out.HasVoice(engineVoice_)) {
    engineVoice_ = out.CreateVoice(audio::ClipSynth::EngineLoop());
    out.SetLoop(engineVoice_, true);
    out.SetVolume(engineVoice_, engineVolume_);
  }
  if (!out.HasVoice(skidVoice_)) {
    skidVoice_ = out.CreateVoice(audio::ClipSynth::SkidLoop());
    out.SetLoop(skidVoice_, true);
    out.SetVolume(skidVoice_, 0.0f);
    skidLevel_ = 0;
  }
  if (!out.HasVoice(impactVoice_)) impactVoice_ = out.CreateVoice(audio::ClipSynth::Impact());
}

void VehicleSound::OnCollision(const physics::Collision& collision) {
  const float impulse = glm::length(collision.Impulse());
  const double now = engine::Time::RealNow();
  // A rejected hit leaves lastImpact_ alone, so a run of light scrapes cannot hold back a hard
  // hit. The gap is measured in real time.
  if (impulse < impactThreshold_ || now - lastImpact_ < 0.25 || engine::Time::TimeScale() <= 0.0) return;
  lastImpact_ = now;
  // An impulse of 8250 with the default fields gives hard = 6750 / 13500 = 0.5 and a volume of 0.9
  // * 0.65 = 0.585.
  const float hard = std::clamp((impulse - impactThreshold_) / std::max(1.0f, impactFull_ - impactThreshold_), 0.0f, 1.0f);
  auto& out = audio::AudioOutput::Current();
  out.Stop(impactVoice_); // from the top
  out.SetVolume(impactVoice_, impactVolume_ * (0.3f + 0.7f * hard));
  out.Play(impactVoice_);
}

void VehicleSound::OnFrame() {
  auto& out = audio::AudioOutput::Current();
  const VehicleController* car = GetComponent<VehicleController>();
  const bool paused = engine::Time::TimeScale() <= 0.0;
  // Returning here leaves skidLevel_ as it was, so after a pause the squeal carries on from the
  // same level.
  if (!car || paused) {
    out.Pause(engineVoice_);
    out.Pause(skidVoice_);
    return;
  }
  const float speed = car->Speed();
  if (car->EngineRunning()) {
    const float pitch = EnginePitch(speed, car->LastInput().throttle);
    // pitch_ is 0 after Release and EnginePitch is at least 0.1, so a newly made voice gets its
    // pitch on the first running frame.
    if (std::abs(pitch - pitch_) > 1e-3f) {
      out.SetPitch(engineVoice_, pitch);
      pitch_ = pitch;
    }
    out.SetVolume(engineVoice_, engineVolume_ * (0.7f + 0.3f * std::clamp(car->LastInput().throttle, 0.0f, 1.0f)));
    out.Play(engineVoice_);
  } else {
    out.Stop(engineVoice_);
  }
  // The squeal follows the drift (louder the faster the car slides), easing in and out.
  const float wanted = car->IsDrifting() && car->IsGrounded() ? std::clamp(speed / 30.0f, 0.3f, 1.0f) : 0.0f;
  const float dt = static_cast<float>(engine::Time::UnscaledDeltaTime());
  // The exponential makes the easing independent of frame rate: at 6 per second, a 1/60 s frame
  // closes about 9.5% of the gap.
  skidLevel_ += (wanted - skidLevel_) * (1.0f - std::exp(-skidFade_ * std::max(0.0f, dt)));
  // Easing only creeps towards zero; the snap lets the voice be paused below.
  if (skidLevel_ < 1e-3f && wanted == 0.0f) skidLevel_ = 0;
  out.SetVolume(skidVoice_, skidVolume_ * skidLevel_);
  if (skidLevel_ > 0)
    out.Play(skidVoice_);
  else
    out.Pause(skidVoice_);
}

void VehicleSound::OnDisabled() { Release(); }

void VehicleSound::OnDestroyed() { Release(); }

void VehicleSound::Release() {
  auto& out = audio::AudioOutput::Current();
  out.DestroyVoice(engineVoice_);
  out.DestroyVoice(skidVoice_);
  out.DestroyVoice(impactVoice_);
  engineVoice_ = skidVoice_ = impactVoice_ = audio::kNoVoice;
  skidLevel_ = 0;
  pitch_ = 0;
}

} // namespace vehicle
