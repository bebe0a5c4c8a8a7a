/*
 * Routes each SDL event through Handle to a helper that converts its codes or coordinates and
 * passes the result on. Keys, finger positions and mouse movement wait in their engine systems
 * until the next frame begins, while the UI pointer and the gamepad and tilt listeners are called
 * during Handle itself. Pad buttons become key events, except that the handbrake goes into the
 * Gamepad value that Publish compares and reports. Real pads and sensors are opened only after
 * EnableGamepads and EnableTilt, and the destructor undoes what those started.
 */
#include "platform/input/SdlInputBridge.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include <SDL2/SDL.h>

#include "platform/engine/Log.h"
#include "platform/input/MouseAxes.h"
#include "platform/input/Touches.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"

namespace input {
namespace {

// Sint16 reaches one further down than up, so -32768 / 32767 falls just below -1 and the clamp
// brings it back. A raw 16384 gives about 0.5.
float StickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }
float TriggerValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, 0.0f, 1.0f); }

} // namespace

// The systems are kept as references, so the engine and these systems must outlast every later
// call to Handle.
SdlInputBridge::SdlInputBridge(engine::Engine& engine)
    : engine_(engine), keyboard_(Keyboard::Of(engine)), pointer_(ui::UiInput::Of(engine)), touches_(Touches::Of(engine)),
      mouseAxes_(MouseAxes::Of(engine)) {}

SdlInputBridge::~SdlInputBridge() {
  // Devices are closed before their subsystem is quit, and a subsystem is quit only if this bridge
  // started it, because SDL counts the starts.
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
  controllers_.clear();
  if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (sensorsStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

bool SdlInputBridge::EnableTilt() {
  if (accelerometer_) return true;
  // The flag stays set when no accelerometer is found, so a later call scans again without a
  // second start that the destructor would not balance.
  if (!sensorsStarted_) {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
    sensorsStarted_ = true;
  }
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
    if ((accelerometer_ = SDL_SensorOpen(i))) {
      // Sensor events carry the instance id rather than the device index used for opening, so
      // HandleSensor needs this to recognise its own device.
      accelerometerId_ = SDL_SensorGetInstanceID(accelerometer_);
      return true;
    }
  }
  return false;
}

// A device lying flat at rest reads about (0, 0, 9.8), which becomes gravity of (0, 0, -9.8).
glm::vec3 SdlInputBridge::GravityFromAccelerometer(const float data[3]) { return -glm::vec3(data[0], data[1], data[2]); }

bool SdlInputBridge::EnableGamepads() {
  if (gamepadsStarted_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    engine::Log::Warning(std::string("no gamepad support: ") + SDL_GetError());
    return false;
  }
  gamepadsStarted_ = true;
  return true;
}

std::optional<Key> SdlInputBridge::KeyFor(SDL_Scancode sc) {
  // The offset carries over because both enums list the letters in a row: SDL's D is A + 3, and
  // Key::A + 3 is Key::D. Reordering Key would break these ranges.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
  // SDL numbers the digit row 1..9 then 0.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
  switch (sc) {
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return Key::Enter;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_RALT: return Key::RightAlt;
    default: return std::nullopt;
  }
}

void SdlInputBridge::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(e.key); break;
    case SDL_TEXTINPUT: pointer_.TypeText(e.text.text); break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      pointer_.MoveTo(MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y));
      // Subtracting the mapped origin cancels the screen height that MouseToScreen adds, leaving
      // only scale and flip. On a screen 1000 high with a window half its size, a move of (10, 5)
      // maps to (20, 990) minus (0, 1000), which is (20, -10).
      mouseAxes_.AddMovement(MouseToScreen(e.motion.windowID, e.motion.xrel, e.motion.yrel) -
                             MouseToScreen(e.motion.windowID, 0, 0));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = e.button;
      if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) break;
      const glm::vec2 at = MouseToScreen(b.windowID, b.x, b.y);
      mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
      if (mouseDown_)
        pointer_.Press(at);
      else
        pointer_.Release(at);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(e.tfinger);
      FingerToPointer(e.tfinger);
      break;
    case SDL_WINDOWEVENT: HandleWindow(e.window); break;
    case SDL_SENSORUPDATE: HandleSensor(e.sensor); break;
    case SDL_CONTROLLERDEVICEADDED: PadAdded(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: PadRemoved(e.cdevice.which); break;
    case SDL_CONTROLLERAXISMOTION: HandleControllerAxis(e.caxis); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: HandleControllerButton(e.cbutton); break;
    default: break;
  }
}

void SdlInputBridge::HandleKey(const SDL_KeyboardEvent& k) {
  const bool down = k.type == SDL_KEYDOWN;
  // Text editing repeats while a key is held; the key state itself does not.
  if (down && k.keysym.scancode == SDL_SCANCODE_BACKSPACE) pointer_.Backspace();
  // Submit is sent now, while the Enter key waits in the Keyboard queue until the next frame
  // begins. That gap is why MenuKeys remembers that a field was being edited. Repeats are left
  // out, so holding Enter submits once.
  if (down && !k.repeat && (k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER))
    pointer_.Submit();
  if (k.repeat) return;
  if (const auto key = KeyFor(k.keysym.scancode)) {
    if (down)
      keyboard_.KeyDown(*key);
    else
      keyboard_.KeyUp(*key);
  }
}

void SdlInputBridge::HandleWindow(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_LEAVE:
      // While the mouse button or the primary finger is down the pointer is not told to leave, so
      // a drag can cross the window's edge.
      if (!mouseDown_ && !finger_) pointer_.Leave();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Keys, fingers and buttons held when the window lost focus may never see their release.
      keyboard_.ReleaseAll();
      touches_.ReleaseAll();
      pointer_.ReleaseAll();
      // With the ids forgotten, later motion and lift events of these fingers match no branch in
      // FingerToPointer. Touches ignores them as well, since it no longer holds their ids.
      finger_.reset();
      otherFingers_.clear();
      mouseDown_ = false;
      break;
    default: break;
  }
}

void SdlInputBridge::HandleFinger(const SDL_TouchFingerEvent& f) {
  const auto id = static_cast<std::int64_t>(f.fingerId);
  if (f.type == SDL_FINGERDOWN)
    touches_.Down(id, TouchToScreen(f.x, f.y));
  else if (f.type == SDL_FINGERMOTION)
    touches_.Move(id, TouchToScreen(f.x, f.y));
  else
    touches_.Up(id);
}

void SdlInputBridge::FingerToPointer(const SDL_TouchFingerEvent& f) {
  const glm::vec2 at = TouchToScreen(f.x, f.y);
  const auto other = otherFingers_.find(f.fingerId);
  const bool isOther = other != otherFingers_.end();
  switch (f.type) {
    case SDL_FINGERDOWN:
      if (finger_ == f.fingerId || isOther) break; // already down
      if (!finger_) {
        finger_ = f.fingerId;
        pointer_.Press(at);
      } else {
        const int id = FreePointerId();
        otherFingers_.emplace(f.fingerId, id);
        pointer_.PressPointer(id, at);
      }
      break;
    case SDL_FINGERMOTION:
      if (finger_ == f.fingerId)
        pointer_.MoveTo(at);
      else if (isOther)
        pointer_.MovePointer(other->second, at);
      break;
    case SDL_FINGERUP:
      if (finger_ == f.fingerId) {
        finger_.reset();
        // The release must come first so the press ends at the finger's last position; a lifted
        // finger then has no place to hover, unlike a mouse.
        pointer_.Release(at);
        pointer_.Leave();
      } else if (isOther) {
        pointer_.ReleasePointer(other->second, at);
        otherFingers_.erase(other);
      }
      break;
    default: break;
  }
}

// Secondary ids start at 1 and fill gaps: with 1 and 2 taken, lifting the finger that has 1 makes
// the next new finger 1 again, not 3.
int SdlInputBridge::FreePointerId() const {
  std::set<int> taken;
  for (const auto& [finger, id] : otherFingers_) taken.insert(id);
  int id = 1;
  while (taken.count(id)) ++id;
  return id;
}

void SdlInputBridge::HandleSensor(const SDL_SensorEvent& s) {
  if (!accelerometer_ || s.which != accelerometerId_ || !tiltListener_) return;
  tiltListener_(GravityFromAccelerometer(s.data));
}

glm::vec2 SdlInputBridge::MouseToScreen(Uint32 windowId, int x, int y) const {
  const glm::vec2 screen = ui::UiScreen::SizeOf(engine_);
  glm::vec2 scale(1.0f);
  if (SDL_WasInit(SDL_INIT_VIDEO) && windowId != 0) {
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      // A window of zero size would divide by zero, so the scale stays 1 then, as it does when no
      // window is found. The y flip below still applies.
      if (w > 0 && h > 0) scale = screen / glm::vec2(static_cast<float>(w), static_cast<float>(h));
    }
  }
  // With an 800x600 window on a 1600x1200 screen the scale is 2, so (100, 50) becomes (200, 1100).
  return {static_cast<float>(x) * scale.x, screen.y - static_cast<float>(y) * scale.y};
}

glm::vec2 SdlInputBridge::TouchToScreen(float x, float y) const {
  const glm::vec2 screen = ui::UiScreen::SizeOf(engine_);
  // Fractions outside 0..1 land on the screen's edge. On a 1600x1200 screen (0.25, 0.25) becomes
  // (400, 900).
  return {std::clamp(x, 0.0f, 1.0f) * screen.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * screen.y};
}

void SdlInputBridge::HandleControllerAxis(const SDL_ControllerAxisEvent& a) {
  // Starting from the current state keeps the other axes and the handbrake; an axis not listed
  // below changes nothing but connected.
  Gamepad next = pad_;
  next.connected = true;
  switch (a.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: next.steer = StickValue(a.value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: next.throttle = TriggerValue(a.value); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: next.brake = TriggerValue(a.value); break;
    default: break;
  }
  Publish(next);
}

void SdlInputBridge::HandleControllerButton(const SDL_ControllerButtonEvent& b) {
  const bool down = b.state == SDL_PRESSED;
  const auto button = static_cast<SDL_GameControllerButton>(b.button);
  if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
  // Must be stored before the handbrake is worked out below, which reads the held buttons from
  // this array.
  padButtons_[static_cast<std::size_t>(button)] = down;
  for (const Action action : controls_.ActionsFor(button)) {
    if (action == Action::Handbrake) continue; // part of the gamepad state, below
    const auto& keys = controls_.KeysFor(action);
    if (keys.empty()) continue;
    const Key key = keys.front();
    // Remembers which keys the pad holds, so PadRemoved can release them if the button's own
    // release never comes.
    padKeys_[static_cast<std::size_t>(key)] = down;
    if (down)
      keyboard_.KeyDown(key);
    else
      keyboard_.KeyUp(key);
  }
  // Menus: A selects and B goes back (MenuKeys), whatever the bindings say.
  if (button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_B) {
    // If a binding above already sent this same key, the second event changes nothing, because
    // Keyboard::Apply skips it.
    const Key key = button == SDL_CONTROLLER_BUTTON_A ? Key::Enter : Key::Escape;
    padKeys_[static_cast<std::size_t>(key)] = down;
    if (down)
      keyboard_.KeyDown(key);
    else
      keyboard_.KeyUp(key);
  }
  Gamepad next = pad_;
  next.connected = true;
  // Worked out afresh from every bound button, so letting go of A while the right shoulder is
  // still held keeps the handbrake on under the default bindings.
  next.handbrake = false;
  for (const SDL_GameControllerButton h : controls_.ButtonsFor(Action::Handbrake))
    if (h >= 0 && h < SDL_CONTROLLER_BUTTON_MAX && padButtons_[static_cast<std::size_t>(h)]) next.handbrake = true;
  Publish(next);
}

void SdlInputBridge::PadAdded(int deviceIndex) {
  // Counted even when no controller is opened, so synthetic add and remove events still balance.
  ++pads_;
  if (gamepadsStarted_ && SDL_IsGameController(deviceIndex)) {
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) {
      // SDL announces a pad by device index but removes it by instance id, so the map is keyed by
      // the latter.
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
      // SDL counts repeated opens of one device, so closing here drops just the extra one. The pad
      // count is taken back too, or a single removal would not bring it to 0.
      if (!controllers_.emplace(id, c).second) {
        SDL_GameControllerClose(c); // announced twice: already open
        --pads_;
      }
    }
  }
  Gamepad next = pad_;
  next.connected = true;
  Publish(next);
}

void SdlInputBridge::PadRemoved(SDL_JoystickID instance) {
  if (auto it = controllers_.find(instance); it != controllers_.end()) {
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
  }
  // A removal that was never matched by an arrival must not push the count below 0, or the next
  // pad would be miscounted.
  pads_ = std::max(0, pads_ - 1);
  if (pads_ > 0) return;
  // The last pad went: let go of everything it held.
  for (std::size_t i = 0; i < padKeys_.size(); ++i)
    if (padKeys_[i]) keyboard_.KeyUp(static_cast<Key>(i));
  padKeys_.fill(false);
  padButtons_.fill(false);
  Publish(Gamepad{});
}

void SdlInputBridge::Publish(const Gamepad& next) {
  if (next == pad_) return;
  // Stored before the call, so a listener that reads GamepadState() already sees the new values.
  pad_ = next;
  if (padListener_) padListener_(pad_);
}

} // namespace input
