#pragma once
// The engine's audio output: the master volume that scales every sound of the game, and the
// voices that play clips. Whoever plays a sound (the audio manager, a vehicle's engine
// sound) owns a voice here and sets its volume; what is heard is that volume times the
// master volume. The output keeps all state itself and mirrors it onto a backend; it runs
// the headless null backend until a device backend is installed.
//
// Main thread only. The frame loop calls Update with real (unscaled) frame time, so voices
// keep playing while the game is paused.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace audio {

class AudioClip;

class AudioOutput {
public:
  enum class VoiceState { Stopped, Playing, Paused };

  // Uses the null backend when `backend` is null.
  explicit AudioOutput(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // The engine's output. It lives for the whole program; Reset puts it back to its start.
  static AudioOutput& Current();
  // Destroys every voice, sets the master volume to 1 and goes back to a fresh null backend.
  void Reset();

  // Moves to another backend (null: the null backend); live voices are re-created on it with
  // their volume, pitch, loop and play state (playing voices start over from the top there).
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend() { return *backend_; }

  // Clamped to 0..1 (anything not a number counts as 0).
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_; }

  // A stopped voice for `clip` at volume 1, pitch 1, not looping; kNoVoice for a null clip.
  VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip);
  void DestroyVoice(VoiceId id);
  bool HasVoice(VoiceId id) const { return voices_.count(id) != 0; }

  // Play starts a stopped voice from the top and continues a paused one; a playing voice
  // goes on. Stop rewinds. Calls on an unknown voice do nothing.
  void Play(VoiceId id);
  void Pause(VoiceId id);
  void Stop(VoiceId id);

  // Voice volume, clamped to 0..1 like the master volume.
  void SetVolume(VoiceId id, float volume);
  // Playback speed factor (> 0; values at or below 0 are ignored).
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);

  // Readers; an unknown voice reads as a stopped, silent voice.
  VoiceState State(VoiceId id) const;
  bool IsPlaying(VoiceId id) const { return State(id) == VoiceState::Playing; }
  float Volume(VoiceId id) const;
  float Pitch(VoiceId id) const;
  bool Loop(VoiceId id) const;
  // Seconds into the clip.
  double Position(VoiceId id) const;
  std::shared_ptr<const AudioClip> Clip(VoiceId id) const;
  // What is heard: the voice's volume times the master volume.
  float EffectiveVolume(VoiceId id) const;

  std::size_t VoiceCount() const { return voices_.size(); }
  std::vector<VoiceId> Voices() const;

  // Advances playing voices by `realDeltaSeconds` (times their pitch). A voice that is not
  // looping stops (and rewinds) at the end of its clip; a looping one wraps around.
  void Update(double realDeltaSeconds);

private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    VoiceState state = VoiceState::Stopped;
    double position = 0.0;
  };

  Voice* Find(VoiceId id);
  const Voice* Find(VoiceId id) const;
  void Mirror(VoiceId id, const Voice& voice);

  std::unique_ptr<AudioBackend> backend_;
  float master_ = 1.0f;
  std::map<VoiceId, Voice> voices_;
  // Shared by every output, so a voice id is never handed out twice in a run.
  static inline VoiceId nextId_ = 1;
};

} // namespace audio
