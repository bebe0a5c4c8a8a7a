#pragma once
// Small builders the reward windows lay their contents out with: child objects carrying a
// widget anchored inside the parent's rect.

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Object;
}
namespace ui {
class Button;
class Image;
class Text;
} // namespace ui

namespace rewards {

class RewardWidgets {
public:
  // A child object of `parent` named `name` (widgets on it fill the fraction anchorMin..anchorMax
  // of the parent's rect, moved in by `inset` pixels on every side).
  static engine::Object& Child(engine::Object& parent, const std::string& name);
  static ui::Text& Label(engine::Object& parent, const std::string& name, const std::string& text, int fontSize,
                         glm::vec2 anchorMin, glm::vec2 anchorMax);
  static ui::Image& Picture(engine::Object& parent, const std::string& name, const std::string& sprite, glm::vec4 color,
                            glm::vec2 anchorMin, glm::vec2 anchorMax, float inset = 0.0f);
  // A coloured button with a centred label.
  static ui::Button& TextButton(engine::Object& parent, const std::string& name, const std::string& label, glm::vec4 color,
                                glm::vec2 anchorMin, glm::vec2 anchorMax, float inset = 0.0f);
  // "01:59:59", or "12:05" under an hour.
  static std::string Countdown(long long seconds);
};

} // namespace rewards
