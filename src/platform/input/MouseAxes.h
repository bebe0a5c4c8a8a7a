#pragma once
// The mouse as movement axes: how far it moved in this frame, in screen pixels (x to the
// right, y up). "Mouse X" and "Mouse Y" by name, for code that reads axes by name. The window
// backend and tests add movement as it comes; it is summed up and becomes this frame's value
// when the frame begins, then starts again from zero.
//
// One per engine, as an engine system; Of() adds it on first use (not from inside an
// engine-system callback).

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/EngineSystem.h"

namespace engine {
class Engine;
}

namespace input {

class MouseAxes : public engine::EngineSystem {
public:
  static MouseAxes& Of(engine::Engine& engine);
  static MouseAxes* Find(const engine::Engine& engine);

  // Movement since the last event, in screen pixels (x right, y up).
  void AddMovement(glm::vec2 delta) { pending_ += delta; }

  float X() const { return frame_.x; }
  float Y() const { return frame_.y; }
  // "Mouse X" or "Mouse Y"; 0 for any other name.
  float Axis(std::string_view name) const;

  void Apply();
  void FrameBegin() override { Apply(); }

private:
  glm::vec2 pending_{0.0f};
  glm::vec2 frame_{0.0f};
};

} // namespace input
