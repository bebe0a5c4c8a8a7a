#pragma once
// The progress bar rule both loading screens share. The bar fills at a fixed rate of game time,
// whatever the background load is doing, and the held scene may activate only once the bar is
// (nearly) full, so a loading screen always lasts about as long as the rate says.

#include <memory>

namespace engine {
class SceneLoad;
}
namespace ui {
class Image;
}

class LoadingBar {
public:
  // Fill at which the bar counts as full.
  static constexpr float kFull = 0.99f;

  // One frame of `deltaTime` game seconds: below kFull the bar gains deltaTime * fillSpeed;
  // once it is at kFull or more (in this very frame too) it is set to 1 and `load`, when there
  // is one, is allowed to activate. Returns whether the bar is full.
  static bool Advance(ui::Image& bar, float fillSpeed, double deltaTime, engine::SceneLoad* load);
};
