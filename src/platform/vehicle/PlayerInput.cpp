/*
 * Merges keyboard, gamepad and on-screen states into one DriveInput. The setters store the latest
 * raw state of each device, and Poll combines them: steering takes the source of largest
 * magnitude, pedals and handbrake the largest value. Poll also carries the digital steering ramp
 * from one call to the next, so its result depends on earlier calls and their dt.
 */
#include "platform/vehicle/PlayerInput.h"

#include <algorithm>
#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/Keyboard.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace vehicle {
namespace {

// The value of larger magnitude.
float Stronger(float a, float b) { return std::abs(b) > std::abs(a) ? b : a; }

float MoveTowards(float from, float to, float maxDelta) {
  // Returns the target itself once within reach, so the ramp lands exactly on 0, the value Poll
  // tests for.
  if (std::abs(to - from) <= maxDelta) return to;
  return from + (to > from ? maxDelta : -maxDelta);
}

} // namespace

PlayerInput& PlayerInput::Instance() {
  static PlayerInput input;
  return input;
}

void PlayerInput::Clear() {
  keys_ = {};
  pad_ = {};
  buttons_ = {};
  wheelAngle_ = 0;
  gravity_ = {0.0f, -1.0f, 0.0f};
  digitalSteer_ = 0;
}

float PlayerInput::WheelSteer() const {
  return wheelFullTurn > 0 ? std::clamp(wheelAngle_ / wheelFullTurn, -1.0f, 1.0f) : 0.0f;
}

float PlayerInput::TiltSteer() const {
  // Held in landscape in front of the player: turning the device like a steering wheel tips
  // gravity towards the right edge (+x) for a right turn.
  const float across = std::hypot(gravity_.y, gravity_.z);
  if (across <= 1e-6f && std::abs(gravity_.x) <= 1e-6f) return 0.0f;
  const float angle = glm::degrees(std::atan2(gravity_.x, across));
  // Subtracting the dead zone makes steering grow from 0 at its edge: with the defaults, 16.5
  // degrees gives (16.5 - 3) / (30 - 3) = 0.5.
  const float magnitude = std::abs(angle) < tiltDeadZone ? 0.0f : (std::abs(angle) - tiltDeadZone) / (tiltFullAngle - tiltDeadZone);
  return std::clamp(std::copysign(magnitude, angle), -1.0f, 1.0f);
}

DriveInput PlayerInput::Poll(double dt) {
  const bool mobile = VehicleSettings::GetInputType() == InputType::Mobile;
  const MobileInputStyle style = VehicleSettings::GetMobileInputStyle();

  // Digital steering: keys, and the left/right buttons in the buttons style.
  int digital = (keys_.right ? 1 : 0) - (keys_.left ? 1 : 0);
  if (mobile && style == MobileInputStyle::Buttons) digital += (buttons_.right ? 1 : 0) - (buttons_.left ? 1 : 0);
  // A key and a button for the same side add up to 2; opposite sides cancel.
  digital = std::clamp(digital, -1, 1);
  const float step = static_cast<float>(dt);
  // The return rate applies while the ramp is still on a side the input no longer asks for. With
  // the defaults and dt 0.02, holding left at 0.5 moves by 5 * 0.02 to 0.4; from 0 it moves by 3 *
  // 0.02 to -0.06.
  const float rate = (digital == 0 || (digital > 0) != (digitalSteer_ > 0)) && digitalSteer_ != 0 ? digitalReturnRate : digitalSteerRate;
  digitalSteer_ = MoveTowards(digitalSteer_, static_cast<float>(digital), rate * step);

  DriveInput in;
  in.steer = digitalSteer_;
  in.throttle = keys_.accelerate ? 1.0f : 0.0f;
  in.brake = keys_.brake ? 1.0f : 0.0f;
  in.handbrake = keys_.handbrake ? 1.0f : 0.0f;

  if (pad_.connected) {
    float stick = pad_.steer;
    // Rescaled past the dead zone as well: a stick at 0.56 with the default 0.12 gives 0.44 / 0.88
    // = 0.5.
    stick = std::abs(stick) < stickDeadZone ? 0.0f : std::copysign((std::abs(stick) - stickDeadZone) / (1 - stickDeadZone), stick);
    in.steer = Stronger(in.steer, stick);
    in.throttle = std::max(in.throttle, pad_.throttle);
    in.brake = std::max(in.brake, pad_.brake);
    if (pad_.handbrake) in.handbrake = 1;
  }

  if (mobile) {
    if (buttons_.gas) in.throttle = 1;
    if (buttons_.brake) in.brake = 1;
    if (buttons_.handbrake) in.handbrake = 1;
    if (style == MobileInputStyle::SteeringWheel) in.steer = Stronger(in.steer, WheelSteer());
    if (style == MobileInputStyle::Tilt) in.steer = Stronger(in.steer, TiltSteer());
  }
  return in.Clamped();
}

void PlayerInput::ReadKeyboard(const input::Keyboard& k) {
  using input::Action;
  const input::Controls& controls = input::Controls::Current();
  keys_.accelerate = controls.IsDown(k, Action::Throttle);
  keys_.brake = controls.IsDown(k, Action::Brake);
  keys_.left = controls.IsDown(k, Action::SteerLeft);
  keys_.right = controls.IsDown(k, Action::SteerRight);
  keys_.handbrake = controls.IsDown(k, Action::Handbrake);
}

DriveInput PlayerInput::Read(VehicleController& car, double dt) {
  // With a keyboard found, this overwrites the keys given to SetKeys; without one they stay in
  // force.
  if (const input::Keyboard* k = input::Keyboard::Find(car.GetEngine())) ReadKeyboard(*k);
  return Poll(dt);
}

} // namespace vehicle
