#pragma once
// An autoplay run from start to end: starts the first scene of the scene order and goes
// through the menu into the scene "Game" in the chosen mode as a player would (MenuPath), lets
// Autoplay play the plan frame by frame and prints its events and the closing JSON line. The exit code is 0 when the plan was carried out (for missions: won), 1 otherwise.

#include <functional>
#include <iosfwd>
#include <string>

#include "progress/Mode.h"

namespace engine {
class Engine;
}

class AutoplayRun {
public:
  static constexpr const char* kScene = "Game";
  // Game seconds a mission plan may take before the run gives up.
  static constexpr double kMissionPlanSeconds = 1800.0;
  // Game seconds the way from the first scene into the game may take (two loading bars).
  static constexpr double kMenuSeconds = 90.0;
  // Autoplay frames are 1/60 s of play each.
  static constexpr double kFramesPerSecond = 60.0;

  // Runs one frame; false ends the run early (the window closed, Ctrl+C).
  using FrameFn = std::function<bool()>;

  // "free", "traffic", "parking"; nothing for anything else.
  static bool ParseMode(const std::string& text, Mode& mode);
  static int Play(engine::Engine& engine, const std::string& plan, Mode mode, double seconds, std::ostream& out,
                  const FrameFn& frame);
};
