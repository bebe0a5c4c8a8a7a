#pragma once
// The keyboard as the game reads it: per key, whether it is held, and whether it went down or
// up in this frame. The window backend, headless runs, scripted play and tests feed it through
// the same entries (KeyDown / KeyUp); nothing changes at injection: events are queued and
// applied in order when the frame begins, so every hook of a frame sees the same state, and a
// press and release inside one frame still reads as pressed (and released) for that frame.
//
// One per engine, as an engine system; Of() adds it on first use (not from inside an
// engine-system callback).

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/EngineSystem.h"

namespace engine {
class Engine;
}

namespace input {

// The keys the game knows. Letters and digits are the keys, not the characters they type.
enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Up, Down, Left, Right,
  Space, Enter, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

class Keyboard : public engine::EngineSystem {
public:
  static constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);

  static Keyboard& Of(engine::Engine& engine);
  static Keyboard* Find(const engine::Engine& engine);

  // The key's name ("A", "0", "Up", "Space", "Escape", "LeftShift", "F1"), and back again
  // (case does not matter; "Esc", "Return" and "Shift" are accepted too).
  static std::string_view NameOf(Key key);
  static std::optional<Key> KeyFromName(std::string_view name);

  // --- Injected input, applied when the next frame begins ------------------------------------
  void KeyDown(Key key);
  void KeyUp(Key key);
  // Every held key goes up (the window lost the keyboard).
  void ReleaseAll();

  // --- State, as of the start of this frame --------------------------------------------------
  bool IsDown(Key key) const { return Valid(key) && down_[Index(key)]; }
  // Went down / up since the previous frame.
  bool WasPressed(Key key) const { return Valid(key) && pressed_[Index(key)]; }
  bool WasReleased(Key key) const { return Valid(key) && released_[Index(key)]; }
  bool AnyDown() const;
  // Takes this frame's press of `key` for one receiver: true the first time it is asked for a
  // key that went down this frame, false after that (and for keys that did not go down). One
  // press of Escape then works one button, even if a second one shows up within the frame.
  bool Claim(Key key);

  // Applies everything queued so far (the engine calls it as the frame begins).
  void Apply();

  void FrameBegin() override { Apply(); }
  // The pressed and released edges last until the frame ends.
  void FrameEnd(double realDelta) override;

private:
  struct Queued {
    Key key;
    bool down;
  };

  static bool Valid(Key key) { return static_cast<std::size_t>(key) < kKeyCount; }
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

  std::vector<Queued> queue_;
  std::array<bool, kKeyCount> down_{};
  std::array<bool, kKeyCount> pressed_{};
  std::array<bool, kKeyCount> released_{};
  std::array<bool, kKeyCount> claimed_{};
};

} // namespace input
