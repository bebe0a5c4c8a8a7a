#pragma once
// A colour picker drawn in the immediate-mode interface pass: an image placed relative to an
// anchor widget; while the pointer is held on it, the colour of the pixel under the pointer is
// read (with wrap-around) into setColor and lastSetColor, and clickDown is set.

#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/ui/Image.h"

namespace render {
class Texture;
}

class ColorPicker : public engine::Component {
public:
  bool showPicker = false;
  glm::vec4 setColor{0.0f};
  // Texture resource path of the colour image ("textures/palette").
  std::string colorPicker;
  engine::Ref<ui::Image> ColorPicker_ForPos;
  bool clickDown = false;
  glm::vec4 lastSetColor{0.0f};
  int positionLeft = 0;
  int positionTop = 0;
  int textureWidth = 0;
  int textureHeight = 0;

  static void Describe(engine::TypeBuilder<ColorPicker>& t) {
    t.Field("showPicker", &ColorPicker::showPicker)
        .Field("colorPicker", &ColorPicker::colorPicker)
        .Field("ColorPicker_ForPos", &ColorPicker::ColorPicker_ForPos);
  }

  void OnCreated() override;
  void OnGui() override;

  // The image drawn (the same texture as `colorPicker`).
  const std::shared_ptr<render::Texture>& displayPicker() const { return displayPicker_; }

private:
  std::shared_ptr<render::Texture> displayPicker_;
};
