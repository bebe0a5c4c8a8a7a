/*
 * Exposes the environment's settings as named fields and keeps the engine's list of enabled
 * environments in step with this component. Current reads the front of that list.
 */
#include "platform/render/Environment.h"

#include <vector>

#include "platform/engine/Engine.h"

namespace render {

void Environment::Describe(engine::TypeBuilder<Environment>& t) {
  t.Field("ambientColor", &Environment::ambientColor)
      .Field("groundColor", &Environment::groundColor)
      .Field("fog", &Environment::fog)
      .Field("fogColor", &Environment::fogColor)
      .Field("fogStart", &Environment::fogStart)
      .Field("fogEnd", &Environment::fogEnd)
      .Field("sky", &Environment::sky)
      .Field("skyColor", &Environment::skyColor);
}

// Listed in the engine while enabled (Engine::Listed), so a new engine starts with none.
Environment::~Environment() { OnDisabled(); }
void Environment::OnEnabled() {
  GetEngine().Listed<Environment>().Add(*this);
  listed_ = true;
}
// The destructor runs this again after an ordinary disable; listed_ turns that second call into a
// no-op that does not touch the engine.
void Environment::OnDisabled() {
  if (listed_) GetEngine().Listed<Environment>().Remove(*this);
  listed_ = false;
}

// Null when no environment is enabled.
Environment* Environment::Current() {
  const std::vector<Environment*>& enabled = engine::Engine::ListedInCurrent<Environment>();
  return enabled.empty() ? nullptr : enabled.front();
}

} // namespace render
