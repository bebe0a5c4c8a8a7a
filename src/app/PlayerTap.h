#pragma once
// A tap as a player makes it, the one way autoplay, the menu walk and scripted play press
// things: at the centre of a shown widget's graphic, only when the object takes clicks, is
// interactable, the point is on the screen and nothing covers it there (the UI hit-tests the
// point as it would a real tap). The reasons a tap cannot be made read as script failures.

#include <string>

#include <glm/vec2.hpp>

namespace engine {
class Engine;
class Object;
} // namespace engine

class PlayerTap {
public:
  // Taps the shown object at `path` (see ScriptTarget) and lifts the finger; false with the
  // reason when a player could not.
  static bool Tap(engine::Engine& engine, const std::string& path, std::string& why);
  // Whether a press at `point` (screen pixels) reaches `object`: on screen, and `object` is what
  // takes the pointer there.
  static bool Reaches(engine::Engine& engine, const engine::Object& object, glm::vec2 point, std::string& why);
  // "(x, y)" as the failure lines write a point.
  static std::string FormatPoint(glm::vec2 point);
};
