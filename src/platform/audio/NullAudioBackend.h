#pragma once
// The headless backend: plays nothing, but remembers what every source was told, so tests
// (and a --headless run's diagnostics) can see what the game would have sounded.

#include <map>
#include <string>

#include "platform/audio/AudioBackend.h"

namespace audio {

class NullAudioBackend final : public AudioBackend {
public:
  enum class SourceState { Stopped, Playing, Paused };

  struct Source {
    std::string clipName;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool looping = false;
    SourceState state = SourceState::Stopped;
  };

  std::string_view Name() const override { return "null"; }

  void SetListenerGain(float gain) override { listenerGain_ = gain; }
  void CreateSource(VoiceId id, const std::shared_ptr<const AudioClip>& clip) override;
  void DestroySource(VoiceId id) override { sources_.erase(id); }
  void SetSourceGain(VoiceId id, float gain) override;
  void SetSourcePitch(VoiceId id, float pitch) override;
  void SetSourceLooping(VoiceId id, bool looping) override;
  void PlaySource(VoiceId id) override;
  void PauseSource(VoiceId id) override;
  void StopSource(VoiceId id) override;

  float ListenerGain() const { return listenerGain_; }
  // The source of a voice, or null when it has none.
  const Source* FindSource(VoiceId id) const;
  std::size_t SourceCount() const { return sources_.size(); }

private:
  Source* Find(VoiceId id);

  float listenerGain_ = 1.0f;
  std::map<VoiceId, Source> sources_;
};

} // namespace audio
