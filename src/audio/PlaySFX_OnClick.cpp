/*
 * Ties the click listener to the enabled state: it is added on enable and removed on disable, so
 * switching the object off and on does not make one click play the sound twice.
 */
#include "audio/PlaySFX_OnClick.h"

#include "audio/SoundManager.h"
#include "platform/engine/Object.h"
#include "platform/ui/Button.h"

void PlaySFX_OnClick::OnCreated() { btn = GetComponent<ui::Button>(); }

void PlaySFX_OnClick::OnEnabled() {
  if (ui::Button* b = btn.Get()) listener_ = b->onClick.AddListener([this] { OnClick(); });
}

void PlaySFX_OnClick::OnDisabled() {
  // The button is looked up again here because the reference may have become empty since the
  // listener was added.
  if (ui::Button* b = btn.Get()) b->onClick.RemoveListener(listener_);
  listener_ = 0;
}

void PlaySFX_OnClick::OnClick() { SoundManager::Ins()->PlaySoundFX(sfx); }

void PlaySFX_OnClick::Describe(engine::TypeBuilder<PlaySFX_OnClick>& t) {
  t.Field("sfx", &PlaySFX_OnClick::sfx);
  t.Method("OnClick", &PlaySFX_OnClick::OnClick);
}
