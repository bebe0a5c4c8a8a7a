#pragma once
// The scene's light and air: ambient light from the sky above and the ground below, distance
// fog, and a sky. The first enabled environment applies; without one the scene gets the
// defaults below (and with no sun either, flat full-brightness colours, so a bare scene still
// shows what it holds).
//
// With `sky` on, every camera that clears its picture draws a sky behind the scene: a gradient
// from the fog colour at the horizon to `skyColor` overhead, with the sun's disc and glow where
// the sun is. Only the pixels nothing else covers are shaded. Things wholly beyond the fog's
// end would be drawn in the horizon's colour over the horizon's colour, so they are not drawn.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

class Environment : public engine::Component {
public:
  glm::vec3 ambientColor{0.42f, 0.45f, 0.5f};  // from above (the sky)
  glm::vec3 groundColor{-1.0f, -1.0f, -1.0f}; // from below (light off the ground); unset: as above
  bool fog = true;
  glm::vec3 fogColor{0.62f, 0.72f, 0.84f};
  // Linear fog: none at fogStart metres from the camera, all fog colour at fogEnd.
  float fogStart = 80.0f;
  float fogEnd = 400.0f;
  bool sky = false;
  glm::vec3 skyColor{0.30f, 0.52f, 0.85f}; // overhead; the horizon takes the fog colour

  // The light from below: groundColor, or the ambient colour when it is not set.
  glm::vec3 GroundAmbient() const { return groundColor.r < 0.0f ? ambientColor : groundColor; }

  ~Environment() override;
  void OnEnabled() override;
  void OnDisabled() override;

  static Environment* Current();

  static void Describe(engine::TypeBuilder<Environment>& t);

private:
  bool listed_ = false; // in the engine's list of enabled environments
};

} // namespace render
