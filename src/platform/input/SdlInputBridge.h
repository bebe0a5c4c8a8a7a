#pragma once
// Turns the window's SDL events into the game's input: keys into the Keyboard (by physical
// key), the mouse and the touches into the UI pointers, typed text, Backspace and Enter into
// the focused input field, and game controllers into a gamepad state (for driving) plus the
// keyboard-level actions of their buttons. Hand it every event (Window::AddEventListener);
// nothing here needs a window, so synthetic events work the same.
//
// Coordinates: mouse positions come in window units with the origin at the top-left; the UI
// works in screen pixels (UiScreen, the drawable size) with the origin at the bottom-left. The
// scale between them is read from the event's window; an event with no live window is taken as
// already in pixels. Touches come as fractions of the window and are scaled to the screen.
// Mouse events SDL makes up from touches are ignored, so a tap is not seen twice. Every finger
// goes to Touches, and mouse movement to MouseAxes.
//
// UI pointers: the mouse and the first finger down are the primary pointer; every finger that
// comes down while another holds the primary one is a secondary pointer of its own, numbered
// from 1 (the smallest number free; freed when it lifts). A finger stays what it began as: when
// the primary finger lifts, the others stay secondary, and the next new finger is primary.
//
// Losing the window's focus lets go of everything held (keys, touches, UI pointers), since
// their releases may never arrive; fingers still down then count no more until lifted.
//
// Tilt: with sensors enabled, the first accelerometer SDL offers is opened and its readings go
// to the tilt listener as gravity in the device's axes. No sensor: no tilt is ever reported.
//
// Gamepads: left stick x steers, the right trigger is the throttle, the left trigger the brake.
// Buttons do what the Controls bind them to: the handbrake's buttons (A or the right shoulder by
// default) set the gamepad's handbrake; any other action's button holds that action's first key
// (the d-pad the arrow keys, Start and Back Escape, by default). Every connected pad feeds the
// same one state.

#include <array>
#include <functional>
#include <map>
#include <optional>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_sensor.h>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/Controls.h"
#include "platform/input/Keyboard.h"

namespace engine {
class Engine;
}
namespace ui {
class UiInput;
}

namespace input {

class MouseAxes;
class Touches;

class SdlInputBridge {
public:
  struct Gamepad {
    bool connected = false;
    float steer = 0;    // -1 (left) .. 1 (right)
    float throttle = 0; // 0..1
    float brake = 0;    // 0..1
    bool handbrake = false;
    friend bool operator==(const Gamepad&, const Gamepad&) = default;
  };
  using GamepadListener = std::function<void(const Gamepad&)>;
  using TiltListener = std::function<void(const glm::vec3& gravity)>;

  // Feeds the engine's Keyboard and UiInput (added if missing: not from inside a frame).
  explicit SdlInputBridge(engine::Engine& engine);
  ~SdlInputBridge();
  SdlInputBridge(const SdlInputBridge&) = delete;
  SdlInputBridge& operator=(const SdlInputBridge&) = delete;

  // Starts SDL's game-controller support, so pads plugged in (and those already there) announce
  // themselves and are opened. False (logged) when SDL refuses.
  bool EnableGamepads();
  // Starts SDL's sensor support and opens the first accelerometer. False when there is none
  // (or SDL refuses); the tilt then stays as it is.
  bool EnableTilt();
  // Called with every accelerometer reading.
  void SetTiltListener(TiltListener listener) { tiltListener_ = std::move(listener); }
  // Gravity in the device's axes from an accelerometer reading (which measures the push
  // against gravity: at rest it points away from the ground).
  static glm::vec3 GravityFromAccelerometer(const float data[3]);

  void Handle(const SDL_Event& event);

  // The game's key for an SDL physical key, if it has one.
  static std::optional<Key> KeyFor(SDL_Scancode scancode);

  const Gamepad& GamepadState() const { return pad_; }
  // The bindings of the pad's buttons (the defaults until set).
  void SetControls(const Controls& controls) { controls_ = controls; }

  // Called whenever the gamepad state changes.
  void SetGamepadListener(GamepadListener listener) { padListener_ = std::move(listener); }

private:
  glm::vec2 MouseToScreen(Uint32 windowId, int x, int y) const;
  glm::vec2 TouchToScreen(float x, float y) const;
  void HandleKey(const SDL_KeyboardEvent& key);
  void HandleWindow(const SDL_WindowEvent& window);
  void HandleControllerAxis(const SDL_ControllerAxisEvent& axis);
  void HandleControllerButton(const SDL_ControllerButtonEvent& button);
  void HandleFinger(const SDL_TouchFingerEvent& finger);
  void FingerToPointer(const SDL_TouchFingerEvent& finger);
  int FreePointerId() const;
  void HandleSensor(const SDL_SensorEvent& sensor);
  void PadAdded(int deviceIndex);
  void PadRemoved(SDL_JoystickID instance);
  void Publish(const Gamepad& next);

  engine::Engine& engine_;
  Keyboard& keyboard_;
  ui::UiInput& pointer_;
  Touches& touches_;
  MouseAxes& mouseAxes_;
  SDL_Sensor* accelerometer_ = nullptr;
  SDL_SensorID accelerometerId_ = -1;
  bool sensorsStarted_ = false;
  TiltListener tiltListener_;
  std::optional<SDL_FingerID> finger_;       // the touch that drives the primary pointer
  std::map<SDL_FingerID, int> otherFingers_; // the other touches, by their secondary pointer
  bool mouseDown_ = false;
  int pads_ = 0;
  bool gamepadsStarted_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  Controls controls_ = Controls::Defaults();
  std::array<bool, SDL_CONTROLLER_BUTTON_MAX> padButtons_{}; // buttons held now
  std::array<bool, Keyboard::kKeyCount> padKeys_{}; // keys a pad button holds down
  Gamepad pad_;
  GamepadListener padListener_;
};

} // namespace input
