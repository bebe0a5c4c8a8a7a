#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace render {

QualitySettings::State& QualitySettings::S() { return engine::Engine::OwnedByCurrent<State>(); }

void QualitySettings::SetMasterTextureLimit(int limit) {
  limit = std::clamp(limit, 0, 3);
  if (limit == S().textureLimit) return;
  S().textureLimit = limit;
  ++textureLimitVersion_;
}

void QualitySettings::SetRenderScale(float scale) {
  S().renderScale = scale >= kMinRenderScale ? std::min(scale, 1.0f) : kMinRenderScale; // NaN: the least
}

void QualitySettings::Reset() {
  SetMasterTextureLimit(0);
  S() = State{};
}

} // namespace render
