#pragma once
// The player's driving input: one model fed by every device the player may use. The device
// layer (keyboard, gamepad, touch and motion sensors) and the on-screen controls write raw
// states here; the player's car reads one DriveInput from them every physics step.
//
// Which devices count: keyboard (the engine's, read by the car) and gamepad always (a tablet may have either); on a phone
// (InputType::Mobile) also the on-screen controls of the chosen MobileInputStyle:
//   Buttons        gas, brake, left, right, handbrake buttons
//   SteeringWheel  an on-screen wheel (its turn in degrees steers), with the pedal buttons
//   Tilt           the device's tilt (gravity in the device's axes: x to the right edge, y to the
//                  top edge, z out of the screen) steers, with the pedal buttons
// Digital steering (keys, buttons) ramps in and back to centre instead of jumping; the
// strongest of the sources wins for each control.

#include <glm/vec3.hpp>

#include "platform/input/Controls.h"
#include "platform/vehicle/InputSource.h"

namespace vehicle {

class PlayerInput : public InputSource {
public:
  struct Keys {
    bool accelerate = false, brake = false, left = false, right = false, handbrake = false;
  };
  struct Gamepad {
    bool connected = false;
    float steer = 0;    // stick, -1..1
    float throttle = 0; // trigger, 0..1
    float brake = 0;    // trigger, 0..1
    bool handbrake = false;
  };
  struct Buttons {
    bool gas = false, brake = false, left = false, right = false, handbrake = false;
  };

  // The one the player's devices feed and every player car reads.
  static PlayerInput& Instance();

  void SetKeys(const Keys& keys) { keys_ = keys; }
  // The driving keys from the engine's keyboard, as the run's controls bind them
  // (input::Controls::Current(); by default W/Up, S/Down, A/Left, D/Right, Space for the
  // handbrake). A car reading the player's input does this every step when a keyboard exists.
  void ReadKeyboard(const input::Keyboard& keyboard);
  void SetGamepad(const Gamepad& pad) { pad_ = pad; }
  void SetButtons(const Buttons& buttons) { buttons_ = buttons; }
  const Buttons& GetButtons() const { return buttons_; }
  // The on-screen wheel's turn (degrees, positive clockwise = right).
  void SetWheelAngle(float degrees) { wheelAngle_ = degrees; }
  // Gravity as the device's accelerometer measures it (any length).
  void SetTilt(const glm::vec3& gravity) { gravity_ = gravity; }
  // Everything released, steering centred.
  void Clear();

  // The on-screen wheel's turn for full steering, and the tilt for full steering (degrees).
  float wheelFullTurn = 180;
  float tiltFullAngle = 30;
  float tiltDeadZone = 3;
  float stickDeadZone = 0.12f;
  // Digital steering: how fast it moves towards full lock and back to centre (per second).
  float digitalSteerRate = 3.0f;
  float digitalReturnRate = 5.0f;

  // The combined input of all devices, for a step of `dt` seconds.
  DriveInput Poll(double dt);
  DriveInput Read(VehicleController& car, double dt) override;

  // The steering each analogue source gives now (exposed for the on-screen widgets' feedback).
  float TiltSteer() const;
  float WheelSteer() const;

private:
  Keys keys_;
  Gamepad pad_;
  Buttons buttons_;
  float wheelAngle_ = 0;
  glm::vec3 gravity_{0.0f, -1.0f, 0.0f};
  float digitalSteer_ = 0;
};

} // namespace vehicle
