#include "app/SceneSwitchTimer.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

void SceneSwitchTimer::FrameEnd(double) {
  const auto now = std::chrono::steady_clock::now();
  const double gap = started_ ? std::chrono::duration<double>(now - last_).count() : 0.0;
  last_ = now;
  started_ = true;
  const engine::Scene* scene = engine_.ActiveScene();
  const std::string name = scene ? scene->Name() : std::string();
  // The menu left for a scene other than the game: the loading screen between them.
  if (!measuring_ && previous_ == menu_ && name != menu_ && !name.empty()) {
    measuring_ = true;
    gameFrames_ = 0;
  }
  if (measuring_) {
    if (name == game_) ++gameFrames_;
    if (gap > longest_) { // this gap includes the switch done at the last frame's end
      longest_ = gap;
      longestInGame_ = name == game_ ? gameFrames_ : 0;
    }
    if (name == game_ && gameFrames_ >= kSettleFrames) {
      measuring_ = false;
      ++switches_;
    } else if (name == menu_) {
      measuring_ = false; // back in the menu without reaching the game
    }
  }
  previous_ = name;
}
