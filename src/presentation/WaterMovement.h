#pragma once
// Scrolls the main texture of its own renderer (a water or fountain surface): every frame the
// offset is the fractional part of game time × `scrollSpeed`, along u, v or both; with neither
// set the material is left alone. Works on the renderer's own material instance, so other
// surfaces sharing the material stay still.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace render {
class MeshRenderer;
}

class WaterMovement : public engine::Component {
public:
  float scrollSpeed = 0.5f;
  bool u = false;
  bool v = false;
  engine::Ref<render::MeshRenderer> rend;

  void OnCreated() override;
  void OnFrame() override;

  static void Describe(engine::TypeBuilder<WaterMovement>& t);
};
