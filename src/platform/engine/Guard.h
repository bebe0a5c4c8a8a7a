#pragma once
// The one guard between the engine and the code it calls: component hooks, trigger and collision
// handlers, engine systems, timed sequences and event listeners (button clicks, slider changes)
// all run through it. Whatever such a call throws is logged as one error line, "<where> threw:
// <message>", and the caller carries on with the next one: a faulty handler costs its own work,
// never the frame, the scene or the game.

#include <string>
#include <string_view>

namespace engine {

class Guard {
public:
  // Runs `fn`. When it throws, logs the exception with `where()` (called only then, so the hot
  // path builds no text) and returns false.
  template <class Where, class Fn>
  static bool Run(Where&& where, Fn&& fn) {
    try {
      fn();
      return true;
    } catch (...) {
      LogCurrentException(where());
      return false;
    }
  }

  // Logs the exception being handled as "<where> threw: <message>". Only inside a catch block
  // (or an unhandled_exception of a coroutine).
  [[gnu::cold]] static void LogCurrentException(std::string_view where) noexcept;
};

} // namespace engine
