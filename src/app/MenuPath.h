#pragma once
// The way from the game's first scene into the driving scene, as a player takes it: accept the
// privacy policy when it is asked for, answer an ad-consent form, close the profile panel that
// opens by itself on the first visit, wait out an ad on screen, and press the menu's play
// button of the chosen mode; then wait through the loading screen until the driving scene has
// its car. Every press is a tap at a shown button's centre through the UI input, so a covered
// or hidden button is never pressed.
//
// Autoplay runs take this way before their plan, so a plan starts in the game scene the same
// way whichever plan it is.

#include <iosfwd>
#include <string>

#include "progress/Mode.h"

namespace engine {
class Engine;
}

class MenuPath {
public:
  enum class Outcome { Walking, InGame };

  // The menu's play button for each mode.
  static const char* PlayButton(Mode mode);

  MenuPath(engine::Engine& engine, std::ostream& out, Mode mode);
  // After every frame: presses what is in the way (at most one tap a frame) and says whether
  // the driving scene is up with its car.
  Outcome Step();

private:
  bool Tap(const std::string& path);
  bool Shown(const std::string& path) const;
  void Print(const std::string& line);

  engine::Engine& engine_;
  std::ostream& out_;
  Mode mode_;
  bool played_ = false; // the play button went down; the scene switch is under way
};
