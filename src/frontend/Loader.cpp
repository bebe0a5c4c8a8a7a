/*
 * Chooses between the consent panel and the loading panel at start, and both routes end in
 * BeginLoading. That call sets `loadingBegun_`, which lets OnFrame move the bar and hand the
 * pending load to the shared bar rule. The load itself begins at the end of a frame, so the bar
 * may start moving before there is one.
 */
#include "frontend/Loader.h"

#include "frontend/LoadingBar.h"
#include "platform/device/Browser.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoad.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "progress/GlobalValue.h"

void Loader::OnStarted() {
  // A game left paused in an earlier scene must not freeze the bar.
  engine::Time::SetTimeScale(1);
  if (progress::GlobalValue::PrivacyPoilcy() != 0) {
    // Accepted on an earlier launch: straight to the loading panel.
    Show(privacyPolicy, false);
    Show(loading, true);
    BeginLoading();
    return;
  }
  Show(loading, false);
  Show(privacyPolicy, true);
}

void Loader::OnFrame() {
  // Until consent is given nothing has begun, so the bar stays still behind the policy panel.
  if (!imgLoadingFill || !loadingBegun_) return;
  // The bar runs while the loading panel is up (a boot scene without one still loads).
  if (loading && !loading->ActiveInHierarchy()) return;
  // `async` is null until StartLoading resumes; the bar rule accepts that and simply has nothing
  // to activate yet.
  LoadingBar::Advance(*imgLoadingFill, fillSpeed, engine::Time::DeltaTime(), async.get());
}

void Loader::OpenPrivacyPolicy() {
  Show(privacyPanel, true);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test; an empty address fails it.
  if (privacyURL.rfind("https://", 0) == 0) device::Browser::Open(privacyURL);
}

void Loader::AcceptPrivacyPolicy() {
  // A second press of the accept button must not start a second load.
  if (loadingBegun_) return;
  Show(privacyPolicy, false);
  Show(loading, true);
  progress::GlobalValue::SetPrivacyPoilcy(1);
  BeginLoading();
}

engine::Sequence Loader::StartLoading() {
  co_await engine::WaitEndOfFrame{};
  // The handle has to be kept, because OnFrame passes it on to allow the scene switch once the bar
  // is full.
  async = GetEngine().Scenes().LoadInBackground(sceneName);
}

void Loader::BeginLoading() {
  loadingBegun_ = true;
  if (!imgLoadingFill) {
    GetEngine().Scenes().Load(sceneName);
    return;
  }
  imgLoadingFill->SetFillAmount(0.0f);
  StartSequence(StartLoading());
}

void Loader::Show(const engine::Ref<engine::Object>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

void Loader::Describe(engine::TypeBuilder<Loader>& t) {
  t.Field("sceneName", &Loader::sceneName)
      .Field("privacyPolicy", &Loader::privacyPolicy)
      .Field("loading", &Loader::loading)
      .Field("privacyURL", &Loader::privacyURL)
      .Field("privacyPanel", &Loader::privacyPanel)
      .Field("imgLoadingFill", &Loader::imgLoadingFill)
      .Field("fillSpeed", &Loader::fillSpeed);
  t.Method("OpenPrivacyPolicy", &Loader::OpenPrivacyPolicy)
      .Method("AcceptPrivacyPolicy", &Loader::AcceptPrivacyPolicy);
}
