#pragma once
// The narrow interface between the audio output and whatever makes sound. The output keeps
// all state (voices, volumes, play positions) and tells the backend what changed; a backend
// only mirrors it: one source per voice, the master volume as the listener gain. The null
// backend is used headless and by tests; a device backend maps these calls one to one onto
// its library's sources and listener.

#include <cstdint>
#include <memory>
#include <string_view>

namespace audio {

class AudioClip;

// Names a voice of the audio output; 0 is no voice. Ids are never reused, so an id kept
// after its voice is gone simply finds nothing.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioBackend {
public:
  virtual ~AudioBackend();

  virtual std::string_view Name() const = 0;

  // Master output volume, 0..1.
  virtual void SetListenerGain(float gain) = 0;

  // A source for a new voice, stopped, gain 1, pitch 1, not looping. The backend may keep
  // the clip (and a buffer made from it) for as long as the source lives.
  virtual void CreateSource(VoiceId id, const std::shared_ptr<const AudioClip>& clip) = 0;
  virtual void DestroySource(VoiceId id) = 0;

  virtual void SetSourceGain(VoiceId id, float gain) = 0;
  virtual void SetSourcePitch(VoiceId id, float pitch) = 0;
  virtual void SetSourceLooping(VoiceId id, bool looping) = 0;
  // Play starts a stopped source from its beginning and continues a paused one.
  virtual void PlaySource(VoiceId id) = 0;
  virtual void PauseSource(VoiceId id) = 0;
  virtual void StopSource(VoiceId id) = 0;
};

} // namespace audio
