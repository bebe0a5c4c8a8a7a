#pragma once
// Every sound effect and music track of the game goes through the sound manager: game code asks
// for a sound by name, the manager looks it up in the sound table and has the audio manager play
// it. It also applies the player's three volumes, and on the very first run seeds them from the
// table's defaults.

#include <memory>
#include <string>

#include "audio/AudioPlayer.h"
#include "platform/audio/AudioEntry.h"
#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace audio {
class AudioClip;
}

class SoundManager : public engine::Component {
public:
  // The instance Ins hands out; empty at program start.
  static inline engine::Ref<SoundManager> m_Instance;
  // The loaded sound table, or null when the asset is missing.
  std::shared_ptr<AudioPlayer> audioPlayer;

  // The instance: the one held, else an active one found in the loaded scenes, else a new object
  // "SoundManager". Once handed out it survives every scene load.
  static SoundManager* Ins();

  // Starts making the sound table's clips on threads of their own, so the sound manager's
  // creation (in the first frame) finds them made instead of synthesising them then.
  static void MakeClipsAhead();

  void OnCreated() override;
  // Loads the table, seeds the volumes on the first run, applies the persisted volumes.
  void InitAudioPlayer();

  // Plays the named clip as a sound effect at the end of the current frame.
  void PlaySoundFX(const std::string& audioName);
  engine::Sequence PlaySound(std::string audioName);
  // Plays this clip as a sound effect at once.
  void PlaySoundFX(const std::shared_ptr<const audio::AudioClip>& clip);
  void PlayMusic(const std::string& musicName, float volume, bool loop, bool persist);
  void PauseMusic(const std::string& musicName);
  void ResumeMusic(const std::string& musicName);
  void StopMusic(const std::string& musicName);

  // Apply (not persist) a volume.
  void GlobalVolumeChanged(float val);
  void GlobalMusicVolumeChanged(float val);
  void GlobalSoundVolumeChanged(float val);

  static void Describe(engine::TypeBuilder<SoundManager>& t);

private:
  // The table's clip for `name`: false (error line) when the table has no such name; true with a
  // null clip when the name is there without a clip.
  bool Lookup(const std::string& name, std::shared_ptr<const audio::AudioClip>& clip) const;
  // The music entry playing the named clip, if any.
  audio::AudioEntry MusicPlaying(const std::string& musicName) const;
};
