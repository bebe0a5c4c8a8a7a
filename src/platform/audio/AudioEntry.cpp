/*
 * Forwards each call to the manager, passing the handle itself so that its id is looked up afresh
 * every time. A default handle has no manager and is answered here; one whose entry has ended
 * still reaches the manager, whose lookup finds nothing.
 */
#include "platform/audio/AudioEntry.h"

#include "platform/audio/AudioManager.h"

namespace audio {

bool AudioEntry::IsAlive() const { return manager_ && manager_->IsAlive(*this); }

void AudioEntry::Pause() const {
  if (manager_) manager_->Pause(*this);
}

void AudioEntry::Resume() const {
  if (manager_) manager_->Resume(*this);
}

void AudioEntry::Stop() const {
  if (manager_) manager_->Stop(*this);
}

bool AudioEntry::IsMusic() const { return manager_ && manager_->IsMusic(*this); }
bool AudioEntry::IsPaused() const { return manager_ && manager_->IsPaused(*this); }
bool AudioEntry::IsStopping() const { return manager_ && manager_->IsStopping(*this); }
float AudioEntry::Loudness() const { return manager_ ? manager_->Loudness(*this) : 0.0f; }

std::shared_ptr<const AudioClip> AudioEntry::Clip() const {
  return manager_ ? manager_->Clip(*this) : nullptr;
}

} // namespace audio
