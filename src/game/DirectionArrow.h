#pragma once
// The HUD arrow that points from the player car towards a destination (the next checkpoint, a
// taxi stop) and, when asked, shows how far away it is.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}
namespace ui {
class Image;
class Text;
} // namespace ui

class DirectionArrow : public engine::Component {
public:
  // The graphic that turns; the image on this object when not set.
  engine::Ref<ui::Image> arrow;
  // Frame of reference (the player car).
  engine::Ref<engine::Object> source;
  // Where the arrow points; nothing happens while it is empty.
  engine::Ref<engine::Object> destination;
  // Where the distance is measured from (the player car).
  engine::Ref<engine::Object> arrowDistFrom;
  // Last destination position in source's local frame.
  glm::vec3 dir{0.0f};
  // Whether txtDist is refreshed.
  bool distance = false;
  engine::Ref<ui::Text> txtDist;
  // Last distance (scene units) and arrow angle (degrees).
  float dist = 0.0f;
  float rot = 0.0f;

  void OnCreated() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<DirectionArrow>& t);
};
