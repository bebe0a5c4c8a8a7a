/*
 * Sums mouse deltas in pending_ and hands the total to frame_ at frame start, so movement added
 * later in a frame waits for the next Apply.
 */
#include "platform/input/MouseAxes.h"

#include "platform/engine/Engine.h"

namespace input {

MouseAxes& MouseAxes::Of(engine::Engine& engine) {
  if (MouseAxes* m = engine.GetSystem<MouseAxes>()) return *m;
  return *engine.AddSystem<MouseAxes>();
}

MouseAxes* MouseAxes::Find(const engine::Engine& engine) { return engine.GetSystem<MouseAxes>(); }

float MouseAxes::Axis(std::string_view name) const {
  if (name == "Mouse X") return frame_.x;
  if (name == "Mouse Y") return frame_.y;
  return 0.0f;
}

void MouseAxes::Apply() {
  frame_ = pending_;
  pending_ = glm::vec2(0.0f);
}

} // namespace input
