#include "platform/render/Light.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Transform.h"

namespace render {

void Light::Describe(engine::TypeBuilder<Light>& t) {
  t.Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("shadows", &Light::shadows)
      .Field("shadowDistance", &Light::shadowDistance)
      .Field("shadowStrength", &Light::shadowStrength);
}

Light::~Light() { std::erase(enabled_, this); }
void Light::OnEnabled() {
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}
void Light::OnDisabled() { std::erase(enabled_, this); }

Light* Light::Sun() { return enabled_.empty() ? nullptr : enabled_.front(); }

glm::vec3 Light::Direction() const { return glm::normalize(GetTransform().Forward()); }

} // namespace render
