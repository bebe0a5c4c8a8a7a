/*
 * Start-up picks a tip and chooses between an immediate load and a background one. With a bar
 * image, a coroutine begins the background load and each frame passes it to LoadingBar together
 * with the fill.
 */
#include "frontend/loading.h"

#include "frontend/LoadingBar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoad.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void loading::OnStarted() {
  // The bar fills in game time, so a time scale of zero left by an earlier scene would stall it.
  engine::Time::SetTimeScale(1);
  // The draw is used directly as an index, so three tips give 0, 1 or 2.
  if (txtTip && !tips.empty())
    txtTip->text = tips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(tips.size())))];
  const int next = NextSceneIndex();
  if (next < 0) {
    engine::Log::Error("loading: no scene follows this one in the scene order");
    return;
  }
  if (!imgLoadingFill) {
    GetEngine().Scenes().Load(next);
    return;
  }
  imgLoadingFill->SetFillAmount(0.0f);
  StartSequence(StartLoading());
}

void loading::OnFrame() {
  // async is still null in the frames before the coroutine has begun the load.
  if (imgLoadingFill) LoadingBar::Advance(*imgLoadingFill, fillSpeed, engine::Time::DeltaTime(), async.get());
}

engine::Sequence loading::StartLoading() {
  co_await engine::WaitEndOfFrame{};
  const int next = NextSceneIndex();
  if (next >= 0) async = GetEngine().Scenes().LoadInBackground(next);
}

int loading::NextSceneIndex() const {
  const engine::Scene* scene = GetObject().GetScene();
  const int own = scene ? scene->OrderIndex() : -1;
  // Without this check an own index of -1 would yield 0, the first scene in the order.
  if (own < 0) return -1;
  return GetEngine().Scenes().NameAt(own + 1) ? own + 1 : -1;
}

void loading::Describe(engine::TypeBuilder<loading>& t) {
  t.Field("imgLoadingFill", &loading::imgLoadingFill)
      .Field("fillSpeed", &loading::fillSpeed)
      .Field("txtTip", &loading::txtTip)
      .Field("tips", &loading::tips);
}
