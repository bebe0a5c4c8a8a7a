#pragma once
// The audio-manager package the game's SoundManager plays through: sound effects, music with
// 1 second fades, and three global volumes (everything / music / sounds) on top of the
// engine's master output volume. Every entry owns one voice of an AudioOutput and keeps that
// voice's volume at
//     entry volume x fade x (music ? global music : global sounds) x global volume,
// so what is heard (its loudness factor) is that times the output's master volume.
//
// Music rules:
//  - Music fades in from silence over kMusicFadeSeconds; stopping it fades it out, then it
//    ends. Fades move at a fixed rate (full range per kMusicFadeSeconds), so music stopped
//    half-way through its fade-in falls silent in half the time, without a jump.
//  - One piece of music is current at a time. Starting music fades out the current one (a
//    crossfade: the old fades out while the new fades in). Asking again for the clip that is
//    already current does not restart it: it keeps playing (resuming if paused) and takes the
//    new volume, loop and persist settings.
//  - Paused music holds its place and its fade; stopping paused music ends it at once.
//
// Time is real time: Update gets unscaled frame time, so music keeps fading while the game's
// time scale is 0. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioEntry.h"

namespace audio {

class AudioClip;
class AudioOutput;

class AudioManager {
public:
  static constexpr double kMusicFadeSeconds = 1.0;
  static constexpr std::size_t kMaxHistory = 1000;

  // One started entry, as it was when it started.
  struct PlayRecord {
    std::uint64_t sequence = 0; // 1 for the first start after construction or Reset
    std::string clipName;
    bool music = false;
    float volume = 1.0f;
    bool loop = false;
    bool persist = false;
    float loudness = 0.0f;     // loudness factor at start (0 for music: it fades in)
    float fullLoudness = 0.0f; // the same with the fade complete
  };

  // A live entry now.
  struct LiveEntry {
    AudioEntry entry;
    std::uint64_t sequence = 0;
    std::string clipName;
    bool music = false;
    float volume = 1.0f;
    bool loop = false;
    bool persist = false;
    bool paused = false;
    bool stopping = false;
    double fade = 1.0;     // 0..1
    double position = 0.0; // seconds played
    float loudness = 0.0f;
  };

  explicit AudioManager(AudioOutput& output);
  ~AudioManager();
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;

  // The engine's manager, playing on AudioOutput::Current().
  static AudioManager& Current();
  // Ends every entry, sets the global volumes to 1 and clears the history.
  void Reset();

  // A sound effect: volume 1, not looping, ends with its scene, no fades. Empty for a null clip.
  AudioEntry PlaySound(std::shared_ptr<const AudioClip> clip);
  // Music (rules above); `volume` is clamped to 0..1. Empty for a null clip.
  AudioEntry PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool persist);
  // The music entry playing `clip` (the same sound, see AudioClip::SameSound), preferring one
  // that is not fading out; empty when there is none.
  AudioEntry FindMusic(const std::shared_ptr<const AudioClip>& clip);

  // The global volumes, each clamped to 0..1.
  void SetGlobalVolume(float volume);
  void SetGlobalMusicVolume(float volume);
  void SetGlobalSoundsVolume(float volume);
  float GlobalVolume() const { return globalVolume_; }
  float GlobalMusicVolume() const { return globalMusicVolume_; }
  float GlobalSoundsVolume() const { return globalSoundsVolume_; }

  // Advances fades and play positions of entries that are not paused; ends faded-out music,
  // entries that are not looping once their clip has played, and entries whose voice the
  // output no longer has.
  void Update(double realDeltaSeconds);
  // Ends (at once) every entry that does not persist.
  void OnSceneUnloaded();

  // Entry operations; the AudioEntry methods call these.
  bool IsAlive(const AudioEntry& entry) const;
  void Pause(const AudioEntry& entry);
  void Resume(const AudioEntry& entry);
  void Stop(const AudioEntry& entry);
  bool IsMusic(const AudioEntry& entry) const;
  bool IsPaused(const AudioEntry& entry) const;
  bool IsStopping(const AudioEntry& entry) const;
  float Loudness(const AudioEntry& entry) const;
  std::shared_ptr<const AudioClip> Clip(const AudioEntry& entry) const;

  // What plays now, oldest first.
  std::vector<LiveEntry> LiveEntries();
  std::size_t LiveCount() const { return entries_.size(); }
  // The last kMaxHistory starts, oldest first.
  const std::deque<PlayRecord>& History() const { return history_; }
  void ClearHistory() { history_.clear(); }

  AudioOutput& Output() const { return output_; }

private:
  struct Entry {
    std::uint64_t id = 0;
    std::uint64_t sequence = 0;
    std::shared_ptr<const AudioClip> clip;
    VoiceId voice = kNoVoice;
    bool music = false;
    float volume = 1.0f;
    bool loop = false;
    bool persist = false;
    bool paused = false;
    bool stopping = false;
    double fade = 1.0;
    double position = 0.0;
  };

  AudioEntry Start(std::shared_ptr<const AudioClip> clip, bool music, float volume, bool loop,
                   bool persist);
  Entry* Find(const AudioEntry& entry);
  const Entry* Find(const AudioEntry& entry) const;
  void End(std::uint64_t id);
  // Entry volume x fade x group volume x global volume: the volume its voice plays at.
  float VoiceVolume(const Entry& e, double fade) const;
  void ApplyVolume(const Entry& e);
  void ApplyAllVolumes();

  AudioOutput& output_;
  std::vector<Entry> entries_; // oldest first
  std::deque<PlayRecord> history_;
  float globalVolume_ = 1.0f;
  float globalMusicVolume_ = 1.0f;
  float globalSoundsVolume_ = 1.0f;
  std::uint64_t nextSequence_ = 1;
  // Handle ids are never reused (not even across Reset), so an old handle stays empty.
  std::uint64_t nextId_ = 1;
};

} // namespace audio
