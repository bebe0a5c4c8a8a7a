/*
 * Holds the key and pad-button lists per action, indexed by the Action value, and fills them from
 * built-in defaults and then from JSON. Load reads the settings and passes them to FromJson, which
 * starts from Defaults and lets Apply replace single lists. Queries such as IsDown and Claim run
 * over an action's keys and ask the Keyboard about them. One shared set is reached through Current
 * and replaced through SetCurrent; loading does not install its result there, so the caller must.
 */
#include "platform/input/Controls.h"

#include <algorithm>
#include <string>

#include "platform/device/LocalConfig.h"
#include "platform/engine/Log.h"

namespace input {
namespace {

// Must stay in the order of the Action enum, since names and actions are converted by index:
// "brake" is at 1, which is Action::Brake.
constexpr std::array<std::string_view, Controls::kActionCount> kNames = {
    "throttle", "brake", "steerLeft", "steerRight", "handbrake", "pause", "resetCar"};

// The names of one list member: a single name or an array of names; nothing when it is neither.
std::optional<std::vector<std::string>> Names(const nlohmann::json& j) {
  if (j.is_string()) return std::vector<std::string>{j.get<std::string>()};
  if (!j.is_array()) return std::nullopt;
  std::vector<std::string> names;
  for (const nlohmann::json& item : j) {
    // One item that is not a string rejects the whole list, while an empty array is accepted and
    // yields an empty list.
    if (!item.is_string()) return std::nullopt;
    names.push_back(item.get<std::string>());
  }
  return names;
}

void Warn(const std::string& text) { engine::Log::Warning("controls: " + text + "; default kept"); }

} // namespace

Controls Controls::Defaults() {
  Controls c;
  c.SetKeys(Action::Throttle, {Key::Up, Key::W});
  c.SetKeys(Action::Brake, {Key::Down, Key::S});
  c.SetKeys(Action::SteerLeft, {Key::Left, Key::A});
  c.SetKeys(Action::SteerRight, {Key::Right, Key::D});
  c.SetKeys(Action::Handbrake, {Key::Space});
  c.SetKeys(Action::Pause, {Key::Escape});
  c.SetKeys(Action::ResetCar, {Key::R});
  c.SetButtons(Action::Throttle, {SDL_CONTROLLER_BUTTON_DPAD_UP});
  c.SetButtons(Action::Brake, {SDL_CONTROLLER_BUTTON_DPAD_DOWN});
  c.SetButtons(Action::SteerLeft, {SDL_CONTROLLER_BUTTON_DPAD_LEFT});
  c.SetButtons(Action::SteerRight, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT});
  c.SetButtons(Action::Handbrake, {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER});
  c.SetButtons(Action::Pause, {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK});
  c.SetButtons(Action::ResetCar, {SDL_CONTROLLER_BUTTON_Y});
  return c;
}

Controls Controls::Load() {
  if (const auto j = device::LocalConfig::Load("Controls")) return FromJson(*j);
  return Defaults();
}

Controls Controls::FromJson(const nlohmann::json& j) {
  // Starting from the defaults means an action the settings leave out keeps its bindings.
  Controls c = Defaults();
  if (!j.is_object()) {
    Warn("the settings should be an object of actions");
    return c;
  }
  for (const auto& [name, binding] : j.items()) {
    // Lets the settings carry a note under this name without the unknown-action warning.
    if (name == "comment") continue;
    const auto action = ActionFromName(name);
    if (!action) {
      engine::Log::Warning("controls: unknown action \"" + name + "\"; ignored");
      continue;
    }
    c.Apply(*action, binding);
  }
  return c;
}

void Controls::Apply(Action action, const nlohmann::json& binding) {
  const std::string what(NameOf(action));
  if (!binding.is_object()) {
    Warn(what + " should be an object with keys and buttons");
    return;
  }
  // Keys and buttons are handled independently, so a bad list of one kind does not stop the other
  // from being applied.
  if (binding.contains("keys")) {
    if (const auto names = Names(binding["keys"])) {
      // Collected apart and stored only if all names are known: for throttle, ["W", "nope"] leaves
      // Up and W bound rather than W alone. An empty list passes and leaves the action with no
      // keys.
      std::vector<Key> keys;
      bool ok = true;
      for (const std::string& n : *names) {
        if (const auto key = Keyboard::KeyFromName(n)) {
          keys.push_back(*key);
        } else {
          Warn(what + ": unknown key \"" + n + "\"");
          ok = false;
          break;
        }
      }
      if (ok) SetKeys(action, std::move(keys));
    } else {
      Warn(what + ": keys should be a key name or a list of them");
    }
  }
  if (binding.contains("buttons")) {
    if (const auto names = Names(binding["buttons"])) {
      std::vector<SDL_GameControllerButton> buttons;
      bool ok = true;
      for (const std::string& n : *names) {
        // SDL does the name lookup and reports an unknown name as INVALID, which must not get into
        // the list.
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(n.c_str());
        if (b == SDL_CONTROLLER_BUTTON_INVALID) {
          Warn(what + ": unknown button \"" + n + "\"");
          ok = false;
          break;
        }
        buttons.push_back(b);
      }
      if (ok) SetButtons(action, std::move(buttons));
    } else {
      Warn(what + ": buttons should be a button name or a list of them");
    }
  }
}

std::string_view Controls::NameOf(Action action) {
  const std::size_t i = Index(action);
  // Action::Count is not a real action; its index 7 is past the table and gives "?".
  return i < kActionCount ? kNames[i] : std::string_view("?");
}

std::optional<Action> Controls::ActionFromName(std::string_view name) {
  for (std::size_t i = 0; i < kActionCount; ++i)
    if (kNames[i] == name) return static_cast<Action>(i);
  return std::nullopt;
}

bool Controls::IsDown(const Keyboard& keyboard, Action action) const {
  const auto& keys = KeysFor(action);
  return std::any_of(keys.begin(), keys.end(), [&](Key k) { return keyboard.IsDown(k); });
}

bool Controls::WasPressed(const Keyboard& keyboard, Action action) const {
  const auto& keys = KeysFor(action);
  return std::any_of(keys.begin(), keys.end(), [&](Key k) { return keyboard.WasPressed(k); });
}

bool Controls::Claim(Keyboard& keyboard, Action action) const {
  const auto& keys = KeysFor(action);
  // any_of stops at the first key whose claim succeeds, so if Up and W go down together, a
  // successful claim on Up leaves W's press unclaimed.
  return std::any_of(keys.begin(), keys.end(), [&](Key k) { return keyboard.Claim(k); });
}

namespace {
Controls& CurrentControls() {
  // Created on first use, so it is ready even for a caller running during static initialisation.
  // SetCurrent assigns into this same object, so references obtained from Current stay valid and
  // see the new bindings.
  static Controls current = Controls::Defaults();
  return current;
}
} // namespace

const Controls& Controls::Current() { return CurrentControls(); }
void Controls::SetCurrent(const Controls& controls) { CurrentControls() = controls; }

std::vector<Action> Controls::ActionsFor(SDL_GameControllerButton button) const {
  std::vector<Action> actions;
  // Scans by action, so the result is in enum order and an action appears once even if its list
  // repeats the button.
  for (std::size_t i = 0; i < kActionCount; ++i) {
    const auto& b = buttons_[i];
    if (std::find(b.begin(), b.end(), button) != b.end()) actions.push_back(static_cast<Action>(i));
  }
  return actions;
}

} // namespace input
