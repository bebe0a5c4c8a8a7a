#pragma once
// Driving input from a script: a list of steps, each an input held for a number of seconds
// (tests, demos, recorded drives). After the last step the last input is held, or nothing is
// pressed when `holdLast` is off. A script may also be a function of the time since it started.

#include <functional>
#include <vector>

#include "platform/vehicle/InputSource.h"

namespace vehicle {

class ScriptedInput : public InputSource {
public:
  struct Step {
    double seconds = 0;
    DriveInput input;
  };

  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<Step> steps, bool holdLast = true);
  explicit ScriptedInput(std::function<DriveInput(double seconds)> script);

  // Appends a step; returns *this so steps chain.
  ScriptedInput& Then(double seconds, const DriveInput& input);
  // Holds one input from now on (replaces the script).
  void Hold(const DriveInput& input);

  double Elapsed() const { return elapsed_; }
  bool Finished() const;
  DriveInput Read(VehicleController& car, double dt) override;
  // The input at `seconds` into the script.
  DriveInput At(double seconds) const;

private:
  std::vector<Step> steps_;
  std::function<DriveInput(double)> script_;
  bool holdLast_ = true;
  double elapsed_ = 0;
};

} // namespace vehicle
