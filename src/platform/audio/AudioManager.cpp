/*
 * Keeps a list of playing entries, each owning one output voice, and pushes every volume change to
 * that voice. Starting creates the voice, sets it up, plays it and records the start; Update then
 * moves fades and positions on and removes what has finished. Handles carry only an id, which is
 * searched for on each call, so they stay valid as handles while the list shifts. Removal goes
 * through End, except in Reset and the destructor, which release all voices themselves.
 */
#include "platform/audio/AudioManager.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioTiming.h"
#include "platform/engine/Log.h"

namespace audio {
namespace {

} // namespace

// The output is held by reference and used again in the destructor, so it must outlive the
// manager.
AudioManager::AudioManager(AudioOutput& output) : output_(output) {}

AudioManager::~AudioManager() {
  for (const Entry& e : entries_) output_.DestroyVoice(e.voice);
}

AudioManager& AudioManager::Current() {
  static AudioManager manager(AudioOutput::Current());
  return manager;
}

void AudioManager::Reset() {
  for (const Entry& e : entries_) output_.DestroyVoice(e.voice);
  entries_.clear();
  history_.clear();
  globalVolume_ = globalMusicVolume_ = globalSoundsVolume_ = 1.0f;
  nextSequence_ = 1;
}

AudioEntry AudioManager::PlaySound(std::shared_ptr<const AudioClip> clip) {
  return Start(std::move(clip), false, 1.0f, false, false);
}

AudioEntry AudioManager::PlayMusic(std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                                   bool persist) {
  if (!clip) {
    engine::Log::Warning("AudioManager: no clip to play as music");
    return {};
  }
  // Only one piece of music is current (not fading out): the newest.
  auto current = std::find_if(entries_.rbegin(), entries_.rend(),
                              [](const Entry& e) { return e.music && !e.stopping; });
  // Fading music was skipped above, so asking for a clip that is already fading out starts a
  // second entry instead of reviving the old one.
  if (current != entries_.rend() && current->clip->SameSound(*clip)) {
    Entry& e = *current;
    e.volume = Clamp01(volume);
    e.loop = loop;
    e.persist = persist;
    output_.SetLoop(e.voice, loop);
    // The fade is left where it is: at fade 0.5, a change of volume from 1 to 0.6 moves the
    // entry's share from 0.5 to 0.3.
    ApplyVolume(e);
    const AudioEntry handle(this, e.id);
    Resume(handle);
    return handle;
  }
  // May erase the entry at once if it is paused, so `current` must not be used after this.
  if (current != entries_.rend()) Stop(AudioEntry(this, current->id));
  return Start(std::move(clip), true, volume, loop, persist);
}

AudioEntry AudioManager::Start(std::shared_ptr<const AudioClip> clip, bool music, float volume,
                               bool loop, bool persist) {
  if (!clip) {
    engine::Log::Warning("AudioManager: no clip to play");
    return {};
  }
  Entry e;
  e.id = nextId_++;
  e.sequence = nextSequence_++;
  e.voice = output_.CreateVoice(clip);
  e.clip = std::move(clip);
  e.music = music;
  e.volume = Clamp01(volume);
  e.loop = loop;
  e.persist = persist;
  // Music starts silent and is raised by Update; effects start at full fade and never change it.
  e.fade = music ? 0.0 : 1.0;
  output_.SetLoop(e.voice, loop);
  // Loop and volume are set before Play, so the voice does not start with the wrong settings.
  ApplyVolume(e);
  output_.Play(e.voice);

  // The record is filled before the entry is moved into the list, while its clip pointer is still
  // there to read.
  PlayRecord record;
  record.sequence = e.sequence;
  record.clipName = e.clip->Name();
  record.music = music;
  record.volume = e.volume;
  record.loop = loop;
  record.persist = persist;
  record.loudness = output_.EffectiveVolume(e.voice);
  record.fullLoudness = VoiceVolume(e, 1.0) * output_.MasterVolume();
  history_.push_back(std::move(record));
  if (history_.size() > kMaxHistory) history_.pop_front();

  entries_.push_back(std::move(e));
  return AudioEntry(this, entries_.back().id);
}

AudioEntry AudioManager::FindMusic(const std::shared_ptr<const AudioClip>& clip) {
  if (!clip) return {};
  const Entry* found = nullptr;
  for (const Entry& e : entries_) {
    if (!e.music || !e.clip->SameSound(*clip)) continue;
    // A later match replaces the one found unless that would swap a playing entry for a fading
    // one. So the newest playing match wins, or the newest fading one if all are fading.
    if (!found || found->stopping || !e.stopping) found = &e;
  }
  return found ? AudioEntry(this, found->id) : AudioEntry{};
}

void AudioManager::SetGlobalVolume(float volume) {
  globalVolume_ = Clamp01(volume);
  ApplyAllVolumes();
}

void AudioManager::SetGlobalMusicVolume(float volume) {
  globalMusicVolume_ = Clamp01(volume);
  ApplyAllVolumes();
}

void AudioManager::SetGlobalSoundsVolume(float volume) {
  globalSoundsVolume_ = Clamp01(volume);
  ApplyAllVolumes();
}

void AudioManager::Update(double realDeltaSeconds) {
  // A negative or NaN step counts as 0, so time never runs backwards.
  const double dt = realDeltaSeconds > 0.0 ? realDeltaSeconds : 0.0;
  // A fade covers its full range in kMusicFadeSeconds: with 1 second, a 0.25 second frame moves it
  // by 0.25.
  const double fadeStep = dt / kMusicFadeSeconds;
  // Ids are collected and ended after the loop, because End erases from the list being walked.
  std::vector<std::uint64_t> ended;
  for (Entry& e : entries_) {
    // Checked before the pause test, so a paused entry whose voice has gone is removed too.
    if (!output_.HasVoice(e.voice)) {
      ended.push_back(e.id);
      continue;
    }
    if (e.paused) continue;
    e.position += dt;
    if (e.stopping) {
      e.fade = std::max(0.0, e.fade - fadeStep);
      if (e.fade <= kTimeSlack) {
        ended.push_back(e.id);
        continue;
      }
    } else if (e.music) {
      e.fade = std::min(1.0, e.fade + fadeStep);
    }
    // Applies to fading music as well, so a piece that is not looping can end before its fade
    // does.
    if (!e.loop && e.position >= e.clip->Length() - kTimeSlack) {
      ended.push_back(e.id);
      continue;
    }
    ApplyVolume(e);
  }
  for (std::uint64_t id : ended) End(id);
}

void AudioManager::OnSceneUnloaded() {
  std::vector<std::uint64_t> ended;
  // Persistence alone decides: music that does not persist is cut here without a fade.
  for (const Entry& e : entries_)
    if (!e.persist) ended.push_back(e.id);
  for (std::uint64_t id : ended) End(id);
}

bool AudioManager::IsAlive(const AudioEntry& entry) const { return Find(entry) != nullptr; }

void AudioManager::Pause(const AudioEntry& entry) {
  Entry* e = Find(entry);
  if (!e || e->paused) return;
  e->paused = true;
  output_.Pause(e->voice);
}

void AudioManager::Resume(const AudioEntry& entry) {
  Entry* e = Find(entry);
  if (!e || !e->paused) return;
  e->paused = false;
  output_.Play(e->voice);
}

void AudioManager::Stop(const AudioEntry& entry) {
  Entry* e = Find(entry);
  if (!e) return;
  // Update skips paused entries, so paused music marked as stopping would never fade out; it is
  // ended directly instead. Playing music is only marked, and stays alive until Update finishes
  // the fade.
  if (e->music && !e->paused) {
    e->stopping = true;
    return;
  }
  End(e->id);
}

bool AudioManager::IsMusic(const AudioEntry& entry) const {
  const Entry* e = Find(entry);
  return e && e->music;
}

bool AudioManager::IsPaused(const AudioEntry& entry) const {
  const Entry* e = Find(entry);
  return e && e->paused;
}

bool AudioManager::IsStopping(const AudioEntry& entry) const {
  const Entry* e = Find(entry);
  return e && e->stopping;
}

float AudioManager::Loudness(const AudioEntry& entry) const {
  const Entry* e = Find(entry);
  return e ? output_.EffectiveVolume(e->voice) : 0.0f;
}

std::shared_ptr<const AudioClip> AudioManager::Clip(const AudioEntry& entry) const {
  const Entry* e = Find(entry);
  return e ? e->clip : nullptr;
}

std::vector<AudioManager::LiveEntry> AudioManager::LiveEntries() {
  std::vector<LiveEntry> live;
  live.reserve(entries_.size());
  for (const Entry& e : entries_) {
    LiveEntry l;
    l.entry = AudioEntry(this, e.id);
    l.sequence = e.sequence;
    l.clipName = e.clip->Name();
    l.music = e.music;
    l.volume = e.volume;
    l.loop = e.loop;
    l.persist = e.persist;
    l.paused = e.paused;
    l.stopping = e.stopping;
    l.fade = e.fade;
    l.position = e.position;
    l.loudness = output_.EffectiveVolume(e.voice);
    live.push_back(std::move(l));
  }
  return live;
}

AudioManager::Entry* AudioManager::Find(const AudioEntry& entry) {
  // Shares the const search; casting const away is sound because this overload runs on a non-const
  // manager.
  return const_cast<Entry*>(std::as_const(*this).Find(entry));
}

const AudioManager::Entry* AudioManager::Find(const AudioEntry& entry) const {
  // Every manager numbers its ids from 1, so an id from another manager could match a wrong entry
  // here.
  if (entry.manager_ != this) return nullptr;
  for (const Entry& e : entries_)
    if (e.id == entry.id_) return &e;
  return nullptr;
}

void AudioManager::End(std::uint64_t id) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
  // An id that has already ended is ignored. Erasing shifts later entries, so pointers from Find
  // must not be kept across this call.
  if (it == entries_.end()) return;
  output_.DestroyVoice(it->voice);
  entries_.erase(it);
}

// The fade is a parameter so that Start can also ask for the loudness at full fade. Volume 0.5,
// fade 0.5, group 0.8 and global 1 give 0.2; the output's master volume is not included.
float AudioManager::VoiceVolume(const Entry& e, double fade) const {
  const float group = e.music ? globalMusicVolume_ : globalSoundsVolume_;
  return e.volume * static_cast<float>(fade) * group * globalVolume_;
}

void AudioManager::ApplyVolume(const Entry& e) { output_.SetVolume(e.voice, VoiceVolume(e, e.fade)); }

void AudioManager::ApplyAllVolumes() {
  for (const Entry& e : entries_) ApplyVolume(e);
}

} // namespace audio
