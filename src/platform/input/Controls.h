#pragma once
// The player's key and gamepad-button bindings: for each action the keys and the pad buttons
// that do it. The game's defaults are built in; Controls.json (the data folder's first, else the
// one in assets/, see device::LocalConfig) overrides them action by action:
//
//   { "throttle": { "keys": ["Up", "W"], "buttons": ["dpup"] }, "pause": { "keys": "P" }, ... }
//
// Keys are the Keyboard's names ("A", "0", "Up", "Space", "Escape", "LeftShift", "F1"); buttons
// are game-controller button names ("a", "b", "x", "y", "back", "start", "leftshoulder",
// "rightshoulder", "dpup", "dpdown", "dpleft", "dpright", ...). Either list may be one name
// instead. Anything that does not fit (an unknown action, key or button, a value of the wrong
// kind) logs one warning and leaves that action's default list as it was.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include <SDL2/SDL_gamecontroller.h>
#include <nlohmann/json.hpp>

#include "platform/input/Keyboard.h"

namespace input {

enum class Action { Throttle, Brake, SteerLeft, SteerRight, Handbrake, Pause, ResetCar, Count };

class Controls {
public:
  static constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

  // The built-in bindings: Up/W, Down/S, Left/A, Right/D, Space, Escape, R; on a pad the d-pad,
  // A or the right shoulder for the handbrake, Start or Back to pause, Y to reset the car.
  static Controls Defaults();
  // The defaults with Controls.json applied (just the defaults when there is no such file).
  static Controls Load();
  // The defaults with one settings object applied (warnings for what does not fit).
  static Controls FromJson(const nlohmann::json& j);

  // The bindings in force for this run (the defaults until set): the keyboard driving input and
  // the buttons' key shortcuts read them. The game sets the loaded ones at start.
  static const Controls& Current();
  static void SetCurrent(const Controls& controls);

  // The action's name in the file ("throttle", "steerLeft", "resetCar", ...), and back.
  static std::string_view NameOf(Action action);
  static std::optional<Action> ActionFromName(std::string_view name);

  const std::vector<Key>& KeysFor(Action action) const { return keys_[Index(action)]; }
  const std::vector<SDL_GameControllerButton>& ButtonsFor(Action action) const { return buttons_[Index(action)]; }
  void SetKeys(Action action, std::vector<Key> keys) { keys_[Index(action)] = std::move(keys); }
  void SetButtons(Action action, std::vector<SDL_GameControllerButton> buttons) { buttons_[Index(action)] = std::move(buttons); }

  // Any of the action's keys held / gone down this frame.
  bool IsDown(const Keyboard& keyboard, Action action) const;
  bool WasPressed(const Keyboard& keyboard, Action action) const;
  // Claims this frame's press of the first of the action's keys that went down (Keyboard::Claim).
  bool Claim(Keyboard& keyboard, Action action) const;
  // The actions a pad button does (usually none or one).
  std::vector<Action> ActionsFor(SDL_GameControllerButton button) const;

private:
  static std::size_t Index(Action action) { return static_cast<std::size_t>(action); }
  void Apply(Action action, const nlohmann::json& binding);

  std::array<std::vector<Key>, kActionCount> keys_{};
  std::array<std::vector<SDL_GameControllerButton>, kActionCount> buttons_{};
};

} // namespace input
