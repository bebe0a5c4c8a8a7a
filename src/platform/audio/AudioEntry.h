#pragma once
// A handle to something the audio manager plays (a sound effect or a piece of music). It
// reads as empty once the entry has ended, and every call on an empty handle does nothing.
// A handle must not outlive the manager that made it (the engine's manager lives for the
// whole program).

#include <cstdint>
#include <memory>

namespace audio {

class AudioClip;
class AudioManager;

class AudioEntry {
public:
  AudioEntry() = default;

  // True while the entry plays, is paused or fades out.
  bool IsAlive() const;
  explicit operator bool() const { return IsAlive(); }

  // Like a pointer, a const handle still works the entry it names.
  void Pause() const;
  void Resume() const;
  // Music fades out, then ends; a sound effect (or paused music) ends at once.
  void Stop() const;

  bool IsMusic() const;
  bool IsPaused() const;
  // True while stopped music fades out.
  bool IsStopping() const;
  // The loudness factor now: volume x fade x global volumes x master output volume.
  float Loudness() const;
  std::shared_ptr<const AudioClip> Clip() const;

  // Same entry (both empty, or both naming one entry of one manager).
  friend bool operator==(const AudioEntry& a, const AudioEntry& b) {
    return a.manager_ == b.manager_ && a.id_ == b.id_;
  }

private:
  friend class AudioManager;
  AudioEntry(AudioManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}

  AudioManager* manager_ = nullptr;
  std::uint64_t id_ = 0;
};

} // namespace audio
