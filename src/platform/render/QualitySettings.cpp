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
  // Field by field: the texture limit is atomic (State cannot be assigned whole), and it is 0 now.
  const State defaults;
  State& s = S();
  s.shadows = defaults.shadows;
  s.vsync = defaults.vsync;
  s.renderScale = defaults.renderScale;
  s.autoRenderScale = defaults.autoRenderScale;
  s.antiAliasing = defaults.antiAliasing;
}

} // namespace render
