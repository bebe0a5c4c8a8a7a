/*
 * Turns sound names into clips and passes them on to the audio manager. The single instance is
 * found or created on first use, and its creation loads the table that every lookup needs; while
 * that table is null, the play and music methods return without doing anything. Music requests act
 * within the call, whereas an effect asked for by name waits for the end of the frame. The volume
 * methods only apply a value, so storing it is up to the caller, except for the first-run seeding.
 */
#include "audio/SoundManager.h"

#include "platform/audio/AudioManager.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Prefs.h"
#include "progress/GlobalValue.h"

SoundManager* SoundManager::Ins() {
  if (SoundManager* held = m_Instance.Get()) return held;
  engine::Engine& e = engine::Engine::Current();
  SoundManager* found = e.FindComponent<SoundManager>();
  if (!found) {
    engine::Object* o = e.CreateObject("SoundManager");
    found = o->AddComponent<SoundManager>(); // its creation step runs here
  }
  m_Instance = found;
  // Done for a found instance as well as a new one, so a manager placed in a scene also outlives
  // that scene.
  found->GetObject().KeepAcrossScenes();
  return found;
}

void SoundManager::MakeClipsAhead() { AudioPlayer::LoadAhead("AudioPlayer"); }

void SoundManager::OnCreated() { InitAudioPlayer(); }

void SoundManager::InitAudioPlayer() {
  audioPlayer = AudioPlayer::Load("AudioPlayer");
  // The table is tested first: without it the first-run mark stays unset, and the seeding is tried
  // again the next time a manager is created.
  if (audioPlayer && engine::Prefs::GetInt(progress::GlobalValue::FirstRun, 0) <= 0) {
    progress::GlobalValue::SetGlobalVolume(audioPlayer->GlobalVolume);
    progress::GlobalValue::SetGlobalMusicVolume(audioPlayer->MusicVolume);
    progress::GlobalValue::SetGlobalSoundVolume(audioPlayer->SFXVolume);
    engine::Prefs::SetInt(progress::GlobalValue::FirstRun, 1);
  }
  // The volumes are read back from the store, so a first run and later runs share one path, and
  // they are applied even when the table is missing.
  GlobalVolumeChanged(progress::GlobalValue::GlobalVolume());
  GlobalMusicVolumeChanged(progress::GlobalValue::GlobalMusicVolume());
  GlobalSoundVolumeChanged(progress::GlobalValue::GlobalSoundVolume());
}

// The caller must have checked `audioPlayer`, which is used here without a test. An unknown name
// leaves `clip` as it was.
bool SoundManager::Lookup(const std::string& name, std::shared_ptr<const audio::AudioClip>& clip) const {
  auto it = audioPlayer->audio.find(name);
  if (it == audioPlayer->audio.end()) {
    engine::Log::Error("SoundManager: no sound named \"" + name + "\" in the sound table");
    return false;
  }
  clip = it->second;
  return true;
}

void SoundManager::PlaySoundFX(const std::string& audioName) { StartSequence(PlaySound(audioName)); }

// The name is taken by value because the sequence is suspended before using it; a reference to the
// caller's string could be dangling by the time it resumes.
engine::Sequence SoundManager::PlaySound(std::string audioName) {
  co_await engine::WaitEndOfFrame{};
  if (!audioPlayer) co_return;
  std::shared_ptr<const audio::AudioClip> clip;
  // An unknown name has already been logged by Lookup; a name listed without a clip ends here
  // silently.
  if (!Lookup(audioName, clip) || !clip) co_return;
  audio::AudioManager::Current().PlaySound(clip);
}

void SoundManager::PlaySoundFX(const std::shared_ptr<const audio::AudioClip>& clip) {
  if (!audioPlayer || !clip) return;
  audio::AudioManager::Current().PlaySound(clip);
}

void SoundManager::PlayMusic(const std::string& musicName, float volume, bool loop, bool persist) {
  if (!audioPlayer) return;
  std::shared_ptr<const audio::AudioClip> clip;
  if (!Lookup(musicName, clip) || !clip) return;
  audio::AudioManager::Current().PlayMusic(clip, volume, loop, persist);
}

// The search goes by clip, not by name, so two names that share a clip lead to the same search.
// The empty entry returned on failure tests false, which makes pause, resume and stop do nothing.
audio::AudioEntry SoundManager::MusicPlaying(const std::string& musicName) const {
  if (!audioPlayer) return {};
  std::shared_ptr<const audio::AudioClip> clip;
  if (!Lookup(musicName, clip) || !clip) return {};
  return audio::AudioManager::Current().FindMusic(clip);
}

void SoundManager::PauseMusic(const std::string& musicName) {
  if (audio::AudioEntry entry = MusicPlaying(musicName)) entry.Pause();
}

void SoundManager::ResumeMusic(const std::string& musicName) {
  if (audio::AudioEntry entry = MusicPlaying(musicName)) entry.Resume();
}

void SoundManager::StopMusic(const std::string& musicName) {
  if (audio::AudioEntry entry = MusicPlaying(musicName)) entry.Stop();
}

void SoundManager::GlobalVolumeChanged(float val) {
  // The audio manager's own global volume and the engine's master output: what the audio
  // manager plays is scaled twice, other engine audio (the car's engine sound) once.
  audio::AudioManager::Current().SetGlobalVolume(val);
  audio::AudioOutput::Current().SetMasterVolume(val);
}

void SoundManager::GlobalMusicVolumeChanged(float val) { audio::AudioManager::Current().SetGlobalMusicVolume(val); }

void SoundManager::GlobalSoundVolumeChanged(float val) { audio::AudioManager::Current().SetGlobalSoundsVolume(val); }

// PlaySoundFX is overloaded, so the cast selects the version that takes a name.
void SoundManager::Describe(engine::TypeBuilder<SoundManager>& t) {
  // Scene events may call these (a button's click playing a sound, a slider setting a volume).
  t.Method("PlaySoundFX", static_cast<void (SoundManager::*)(const std::string&)>(&SoundManager::PlaySoundFX))
      .Method("PauseMusic", &SoundManager::PauseMusic)
      .Method("ResumeMusic", &SoundManager::ResumeMusic)
      .Method("StopMusic", &SoundManager::StopMusic)
      .Method("GlobalVolumeChanged", &SoundManager::GlobalVolumeChanged)
      .Method("GlobalMusicVolumeChanged", &SoundManager::GlobalMusicVolumeChanged)
      .Method("GlobalSoundVolumeChanged", &SoundManager::GlobalSoundVolumeChanged);
}
