#pragma once
// A full-screen fade to black and back: showing its object starts it (the image on the object
// goes from clear to `color` in half of `duration`, then back), and when it is clear again the
// object hides itself. Shown again while it runs, it simply carries on. It counts real time,
// so it also ends while the game time stands still.

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeBuilder.h"

class Fader : public engine::Component {
public:
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  // Seconds from clear through black back to clear.
  float duration = 1.0f;

  void OnEnabled() override;

  // How dark it is now (0 clear, 1 `color`).
  float Level() const { return level_; }

  static void Describe(engine::TypeBuilder<Fader>& t);

private:
  engine::Sequence Fade();
  void Paint();

  float level_ = 0.0f;
};
