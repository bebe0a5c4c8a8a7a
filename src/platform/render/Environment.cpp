#include "platform/render/Environment.h"

#include <algorithm>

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

Environment::~Environment() { std::erase(enabled_, this); }
void Environment::OnEnabled() {
  if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}
void Environment::OnDisabled() { std::erase(enabled_, this); }

Environment* Environment::Current() { return enabled_.empty() ? nullptr : enabled_.front(); }

} // namespace render
