/*
 * Plays back timed steps or a function of time as driving input, with Read sampling At at the
 * elapsed time and then advancing that time.
 */
#include "platform/vehicle/ScriptedInput.h"

namespace vehicle {

ScriptedInput::ScriptedInput(std::vector<Step> steps, bool holdLast) : steps_(std::move(steps)), holdLast_(holdLast) {}

ScriptedInput::ScriptedInput(std::function<DriveInput(double)> script) : script_(std::move(script)) {}

ScriptedInput& ScriptedInput::Then(double seconds, const DriveInput& input) {
  steps_.push_back({seconds, input});
  return *this;
}

void ScriptedInput::Hold(const DriveInput& input) {
  script_ = nullptr;
  // A zero-length step is passed over in At's loop, so the input comes from the holdLast_
  // fallback.
  steps_ = {{0, input}};
  holdLast_ = true;
  elapsed_ = 0;
}

bool ScriptedInput::Finished() const {
  if (script_) return false;
  double total = 0;
  for (const Step& s : steps_) total += s.seconds;
  return elapsed_ >= total;
}

DriveInput ScriptedInput::At(double seconds) const {
  if (script_) return script_(seconds).Clamped();
  double start = 0;
  for (const Step& s : steps_) {
    // The comparison is strict, so a time on a boundary belongs to the next step: with steps of 2
    // and 3 seconds, 2.0 picks the second.
    if (seconds < start + s.seconds) return s.input.Clamped();
    start += s.seconds;
  }
  if (holdLast_ && !steps_.empty()) return steps_.back().input.Clamped();
  return {};
}

DriveInput ScriptedInput::Read(VehicleController&, double dt) {
  const DriveInput in = At(elapsed_);
  elapsed_ += dt;
  return in;
}

} // namespace vehicle
