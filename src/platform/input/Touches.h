#pragma once
// The fingers on the screen as the game reads them: how many there are, and for each its
// position and its movement since the last frame (screen pixels, origin at the bottom-left).
// The window backend and tests feed it (Down / Move / Up by finger id); like the keyboard,
// nothing changes at injection: events are applied in order when the frame begins, so every
// hook of a frame sees the same fingers.
//
// A finger put down and lifted within one frame never counts. Touches keep the order they went
// down in. One per engine, as an engine system; Of() adds it on first use (not from inside an
// engine-system callback).

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/engine/EngineSystem.h"

namespace engine {
class Engine;
}

namespace input {

class Touches : public engine::EngineSystem {
public:
  struct Touch {
    std::int64_t id = 0;
    glm::vec2 position{0.0f};
    // Movement since the previous frame (zero on the frame it went down).
    glm::vec2 delta{0.0f};
  };

  static Touches& Of(engine::Engine& engine);
  static Touches* Find(const engine::Engine& engine);

  // --- Injected input, applied when the next frame begins ------------------------------------
  void Down(std::int64_t id, glm::vec2 position);
  void Move(std::int64_t id, glm::vec2 position);
  void Up(std::int64_t id);
  // Every finger is lifted (the window lost focus).
  void ReleaseAll();

  // --- State, as of the start of this frame --------------------------------------------------
  int Count() const { return static_cast<int>(touches_.size()); }
  // The i-th touch (0 <= i < Count()).
  const Touch& Get(int index) const { return touches_.at(static_cast<std::size_t>(index)); }

  void Apply();
  void FrameBegin() override { Apply(); }

private:
  enum class Kind { Down, Move, Up, All };
  struct Queued {
    Kind kind;
    std::int64_t id;
    glm::vec2 position;
  };

  Touch* FindTouch(std::int64_t id);

  std::vector<Queued> queue_;
  std::vector<Touch> touches_;
};

} // namespace input
