#pragma once
// The screen's sleep timeout, as the game sets it whether or not anything is drawn: the
// system's own setting (the screen may dim and sleep when no input comes), or never sleep
// (a driving game is often played with a gamepad or tilt only, which the system does not see
// as activity). The renderer applies it to the window every frame it draws. The timeout is the
// running engine's (Engine::Owned): a new engine starts with the system's setting.

namespace render {

enum class SleepTimeout { SystemSetting, NeverSleep };

class ScreenSleep {
public:
  static SleepTimeout Timeout() { return S().timeout; }
  static void SetTimeout(SleepTimeout timeout) { S().timeout = timeout; }
  static bool NeverSleeps() { return S().timeout == SleepTimeout::NeverSleep; }

  // What the engine keeps.
  struct State {
    SleepTimeout timeout = SleepTimeout::SystemSetting;
  };

private:
  static State& S();
};

} // namespace render
