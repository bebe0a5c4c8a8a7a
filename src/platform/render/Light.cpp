/*
 * Publishes the light's settings as named fields and enters the light in the engine's list while
 * it is enabled. Sun picks the front of that list, so disabling that light hands the role to
 * another listed one.
 */
#include "platform/render/Light.h"

#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace render {

void Light::Describe(engine::TypeBuilder<Light>& t) {
  t.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowDistance", &Light::shadowDistance)
      .Field("shadowStrength", &Light::shadowStrength);
}

// Listed in the engine while enabled (Engine::Listed), so a new engine starts with none.
Light::~Light() { OnDisabled(); }
void Light::OnEnabled() {
  GetEngine().Listed<Light>().Add(*this);
  listed_ = true;
}
void Light::OnDisabled() {
  // Skipped for a light that was never enabled or is already off the list.
  if (listed_) GetEngine().Listed<Light>().Remove(*this);
  listed_ = false;
}

Light* Light::Sun() {
  const std::vector<Light*>& enabled = engine::Engine::ListedInCurrent<Light>();
  return enabled.empty() ? nullptr : enabled.front();
}

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

} // namespace render
