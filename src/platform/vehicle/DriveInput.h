#pragma once
// One frame of driving input, whatever device it came from: the only thing a car is driven by.
//   throttle  0..1   gas pedal
//   brake     0..1   brake pedal; held at a standstill it engages reverse (and then drives backwards)
//   steer    -1..1   negative left, positive right
//   handbrake 0..1   locks the rear wheels' grip away

#include <algorithm>

namespace vehicle {

struct DriveInput {
  float throttle = 0;
  float brake = 0;
  float steer = 0;
  float handbrake = 0;

  DriveInput Clamped() const {
    return {std::clamp(throttle, 0.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f), std::clamp(steer, -1.0f, 1.0f),
            std::clamp(handbrake, 0.0f, 1.0f)};
  }
  friend bool operator==(const DriveInput&, const DriveInput&) = default;
};

} // namespace vehicle
