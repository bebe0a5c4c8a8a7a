/*
 * Moves a bar by one frame's step and releases the held scene when it is full.
 */
#include "frontend/LoadingBar.h"

#include "platform/engine/SceneLoad.h"
#include "platform/ui/Image.h"

bool LoadingBar::Advance(ui::Image& bar, float fillSpeed, double deltaTime, engine::SceneLoad* load) {
  // At a speed of 0.1, a frame of 0.02 seconds adds 0.002 to the fill.
  if (bar.FillAmount() < kFull)
    bar.SetFillAmount(bar.FillAmount() + static_cast<float>(deltaTime) * fillSpeed);
  if (bar.FillAmount() < kFull) return false;
  bar.SetFillAmount(1.0f);
  if (load) load->SetAllowActivation(true);
  return true;
}
