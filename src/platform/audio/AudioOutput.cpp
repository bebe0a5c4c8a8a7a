/*
 * Keeps the playing state of every voice in a map and repeats each change to a backend that is
 * never null. Setters look the voice up through Find, change the stored copy, then pass the stored
 * or checked value on. Time runs here, not in the backend: Update moves positions and decides when
 * a clip ends. Mirror replays a whole voice, both for a new one and after a backend switch.
 */
#include "platform/audio/AudioOutput.h"

#include <cmath>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/AudioTiming.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

// Replacing null here lets every other method use backend_ without a check.
std::unique_ptr<AudioBackend> OrNull(std::unique_ptr<AudioBackend> backend) {
  if (backend) return backend;
  return std::make_unique<NullAudioBackend>();
}

} // namespace

AudioOutput::AudioOutput(std::unique_ptr<AudioBackend> backend) : backend_(OrNull(std::move(backend))) {
  backend_->SetListenerGain(master_);
}

AudioOutput::~AudioOutput() {
  for (const auto& [id, voice] : voices_) backend_->DestroySource(id);
}

AudioOutput& AudioOutput::Current() {
  static AudioOutput output;
  return output;
}

// nextId_ is not reset, so ids held from before stay unknown instead of naming newer voices.
void AudioOutput::Reset() {
  for (const auto& [id, voice] : voices_) backend_->DestroySource(id);
  voices_.clear();
  master_ = 1.0f;
  backend_ = std::make_unique<NullAudioBackend>();
  backend_->SetListenerGain(master_);
}

void AudioOutput::SetBackend(std::unique_ptr<AudioBackend> backend) {
  for (const auto& [id, voice] : voices_) backend_->DestroySource(id);
  backend_ = OrNull(std::move(backend));
  backend_->SetListenerGain(master_);
  // Positions go back to 0 because Mirror passes no position, so a voice paused at 3 s also
  // resumes from the top.
  for (auto& [id, voice] : voices_) {
    voice.position = 0.0;
    Mirror(id, voice);
  }
}

void AudioOutput::SetMasterVolume(float volume) {
  master_ = Clamp01(volume);
  backend_->SetListenerGain(master_);
}

// Rejecting null keeps every stored clip non-null, which Update relies on when it asks for the
// length.
VoiceId AudioOutput::CreateVoice(std::shared_ptr<const AudioClip> clip) {
  if (!clip) {
    engine::Log::Warning("AudioOutput: no clip for a new voice");
    return kNoVoice;
  }
  const VoiceId id = nextId_++;
  Voice& voice = voices_[id];
  voice.clip = std::move(clip);
  Mirror(id, voice);
  return id;
}

void AudioOutput::DestroyVoice(VoiceId id) {
  if (voices_.erase(id) != 0) backend_->DestroySource(id);
}

void AudioOutput::Play(VoiceId id) {
  Voice* v = Find(id);
  if (!v || v->state == VoiceState::Playing) return;
  v->state = VoiceState::Playing;
  backend_->PlaySource(id);
}

void AudioOutput::Pause(VoiceId id) {
  Voice* v = Find(id);
  // A stopped voice cannot become paused.
  if (!v || v->state != VoiceState::Playing) return;
  v->state = VoiceState::Paused;
  backend_->PauseSource(id);
}

void AudioOutput::Stop(VoiceId id) {
  Voice* v = Find(id);
  if (!v) return;
  v->state = VoiceState::Stopped;
  v->position = 0.0;
  backend_->StopSource(id);
}

void AudioOutput::SetVolume(VoiceId id, float volume) {
  Voice* v = Find(id);
  if (!v) return;
  v->volume = Clamp01(volume);
  backend_->SetSourceGain(id, v->volume);
}

void AudioOutput::SetPitch(VoiceId id, float pitch) {
  Voice* v = Find(id);
  // The negated comparison also rejects NaN; an infinite pitch would make the position infinite.
  if (!v || !(pitch > 0.0f) || !std::isfinite(pitch)) return;
  v->pitch = pitch;
  backend_->SetSourcePitch(id, pitch);
}

void AudioOutput::SetLoop(VoiceId id, bool loop) {
  Voice* v = Find(id);
  if (!v) return;
  v->loop = loop;
  backend_->SetSourceLooping(id, loop);
}

AudioOutput::VoiceState AudioOutput::State(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->state : VoiceState::Stopped;
}

float AudioOutput::Volume(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->volume : 0.0f;
}

float AudioOutput::Pitch(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->pitch : 1.0f;
}

bool AudioOutput::Loop(VoiceId id) const {
  const Voice* v = Find(id);
  return v && v->loop;
}

double AudioOutput::Position(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->position : 0.0;
}

std::shared_ptr<const AudioClip> AudioOutput::Clip(VoiceId id) const {
  const Voice* v = Find(id);
  return v ? v->clip : nullptr;
}

float AudioOutput::EffectiveVolume(VoiceId id) const { return Volume(id) * master_; }

// Returns a copy in ascending id order, so voices may be destroyed while walking it.
std::vector<VoiceId> AudioOutput::Voices() const {
  std::vector<VoiceId> ids;
  ids.reserve(voices_.size());
  for (const auto& [id, voice] : voices_) ids.push_back(id);
  return ids;
}

void AudioOutput::Update(double realDeltaSeconds) {
  // Written this way round so that NaN is dropped along with zero and negative times.
  if (!(realDeltaSeconds > 0.0)) return;
  for (auto& [id, voice] : voices_) {
    if (voice.state != VoiceState::Playing) continue;
    voice.position += realDeltaSeconds * voice.pitch;
    const double length = voice.clip->Length();
    if (voice.position < length - kTimeSlack) continue;
    if (voice.loop) {
      // Keeps the overshoot: at 1.2 s in a 0.5 s clip, playback goes on from 0.2 s.
      voice.position = std::fmod(voice.position, length);
      // A position within the slack below the end passes the check above, yet fmod leaves it
      // unchanged; it counts as the start of the next round.
      if (voice.position >= length - kTimeSlack) voice.position = 0.0;
    } else {
      voice.state = VoiceState::Stopped;
      voice.position = 0.0;
      backend_->StopSource(id);
    }
  }
}

AudioOutput::Voice* AudioOutput::Find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const AudioOutput::Voice* AudioOutput::Find(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

// Tells the backend everything about one voice (a new voice, or a voice moved to a new backend).
void AudioOutput::Mirror(VoiceId id, const Voice& voice) {
  backend_->CreateSource(id, voice.clip);
  backend_->SetSourceGain(id, voice.volume);
  backend_->SetSourcePitch(id, voice.pitch);
  backend_->SetSourceLooping(id, voice.loop);
  if (voice.state == VoiceState::Stopped) return;
  backend_->PlaySource(id);
  // A paused voice is started first, so the new source goes through the same play and pause calls
  // as before.
  if (voice.state == VoiceState::Paused) backend_->PauseSource(id);
}

} // namespace audio
