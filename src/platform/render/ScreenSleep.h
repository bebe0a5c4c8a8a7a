#pragma once
// The screen's sleep timeout, as the game sets it whether or not anything is drawn: the
// system's own setting (the screen may dim and sleep when no input comes), or never sleep
// (a driving game is often played with a gamepad or tilt only, which the system does not see
// as activity). The renderer applies it to the window every frame it draws.

namespace render {

enum class SleepTimeout { SystemSetting, NeverSleep };

class ScreenSleep {
public:
  static SleepTimeout Timeout() { return timeout_; }
  static void SetTimeout(SleepTimeout timeout) { timeout_ = timeout; }
  static bool NeverSleeps() { return timeout_ == SleepTimeout::NeverSleep; }

private:
  static inline SleepTimeout timeout_ = SleepTimeout::SystemSetting;
};

} // namespace render
