/*
 * Keeps one record per voice in a map and changes it as calls arrive, with no sound library behind
 * it. CreateSource must come first for a voice: the setters and state changes look its record up
 * through Find and do nothing when there is none.
 */
#include "platform/audio/NullAudioBackend.h"

#include "platform/audio/AudioClip.h"

namespace audio {

void NullAudioBackend::CreateSource(VoiceId id, const std::shared_ptr<const AudioClip>& clip) {
  // Creating a voice again replaces its record, so gain, pitch, looping and state return to their
  // defaults.
  Source source;
  if (clip) source.clipName = clip->Name();
  sources_[id] = source;
}

void NullAudioBackend::SetSourceGain(VoiceId id, float gain) {
  if (Source* s = Find(id)) s->gain = gain;
}

void NullAudioBackend::SetSourcePitch(VoiceId id, float pitch) {
  if (Source* s = Find(id)) s->pitch = pitch;
}

void NullAudioBackend::SetSourceLooping(VoiceId id, bool looping) {
  if (Source* s = Find(id)) s->looping = looping;
}

void NullAudioBackend::PlaySource(VoiceId id) {
  if (Source* s = Find(id)) s->state = SourceState::Playing;
}

void NullAudioBackend::PauseSource(VoiceId id) {
  if (Source* s = Find(id)) s->state = SourceState::Paused;
}

void NullAudioBackend::StopSource(VoiceId id) {
  if (Source* s = Find(id)) s->state = SourceState::Stopped;
}

const NullAudioBackend::Source* NullAudioBackend::FindSource(VoiceId id) const {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

NullAudioBackend::Source* NullAudioBackend::Find(VoiceId id) {
  auto it = sources_.find(id);
  return it == sources_.end() ? nullptr : &it->second;
}

} // namespace audio
