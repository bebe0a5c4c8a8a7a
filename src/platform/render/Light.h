#pragma once
// The sun: a directional light shining along its object's forward (+z). The first enabled
// light lights the scene; with shadows on (and the quality setting allowing them) it casts
// hard shadows from a shadow map that follows the camera over `shadowDistance` metres.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

class Light : public engine::Component {
public:
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;
  bool shadows = true;
  // How far from the camera shadows reach (metres).
  float shadowDistance = 80.0f;
  // 0: shadowed surfaces as bright as lit ones, 1: lit by the ambient light only.
  float shadowStrength = 1.0f;

  ~Light() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // The first enabled light, or null.
  static Light* Sun();
  // Direction the light travels (world, unit).
  glm::vec3 Direction() const;

  static void Describe(engine::TypeBuilder<Light>& t);

private:
  bool listed_ = false; // in the engine's list of enabled lights
};

} // namespace render
