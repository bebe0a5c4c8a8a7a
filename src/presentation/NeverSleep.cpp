/*
 * Both calls are made once, at creation, and nothing here undoes them.
 */
#include "presentation/NeverSleep.h"

#include "platform/engine/Object.h"
#include "platform/render/ScreenSleep.h"

void NeverSleep::OnCreated() {
  render::ScreenSleep::SetTimeout(render::SleepTimeout::NeverSleep);
  GetObject().KeepAcrossScenes();
}
