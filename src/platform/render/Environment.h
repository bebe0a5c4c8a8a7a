#pragma once
// The scene's light and air: ambient light and distance fog. The first enabled environment
// applies; without one the scene gets the defaults below (and with no sun either, flat
// full-brightness colours, so a bare scene still shows what it holds).

#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

namespace render {

class Environment : public engine::Component {
public:
  glm::vec3 ambientColor{0.42f, 0.45f, 0.5f};
  bool fog = true;
  glm::vec3 fogColor{0.62f, 0.72f, 0.84f};
  // Linear fog: none at fogStart metres from the camera, all fog colour at fogEnd.
  float fogStart = 80.0f;
  float fogEnd = 400.0f;

  ~Environment() override;
  void OnEnabled() override;
  void OnDisabled() override;

  static Environment* Current();

  static void Describe(engine::TypeBuilder<Environment>& t);

private:
  static inline std::vector<Environment*> enabled_;
};

} // namespace render
