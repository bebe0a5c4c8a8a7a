#pragma once
// Quitting the application from inside the game (a menu's quit button). The request is only
// noted: the run that owns the frame loop sees it at the next frame boundary and ends the way
// it ends on a closed window, saving progress first.

namespace device {

class Application {
public:
  static void Quit() { quitRequested_ = true; }
  static bool QuitRequested() { return quitRequested_; }
  // A fresh run (and tests) start with no request.
  static void Reset() { quitRequested_ = false; }

private:
  static inline bool quitRequested_ = false;
};

} // namespace device
