#pragma once
// Measures what a player feels of the way from the menu into the driving scene: the longest
// wall-clock time between two frames from the moment the loading screen that follows the menu
// comes up until the driving scene has drawn its first second of frames. A windowed run adds it
// and prints the figure beside its frame-rate line, with the frame it fell in, so a stall in the
// switch shows at once.

#include <chrono>
#include <string>

#include "platform/engine/EngineSystem.h"

namespace engine {
class Engine;
}

class SceneSwitchTimer : public engine::EngineSystem {
public:
  // Frames of the driving scene still counted as part of the switch.
  static constexpr int kSettleFrames = 60;

  SceneSwitchTimer(engine::Engine& engine, std::string menu, std::string game)
      : engine_(engine), menu_(std::move(menu)), game_(std::move(game)) {}

  void FrameEnd(double realDelta) override;

  // Switches measured so far, and the longest frame among them (seconds).
  int Switches() const { return switches_; }
  double LongestFrame() const { return longest_; }
  // Where that frame fell: the driving scene's frame it ended (its first is 1), or 0 when it
  // ended one of the loading screen's.
  int LongestFrameInGame() const { return longestInGame_; }

private:
  engine::Engine& engine_;
  std::string menu_, game_;
  std::string previous_;
  bool measuring_ = false;
  int gameFrames_ = 0;
  int switches_ = 0;
  double longest_ = 0;
  int longestInGame_ = 0;
  bool started_ = false;
  std::chrono::steady_clock::time_point last_;
};
