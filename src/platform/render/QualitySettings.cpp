#include "platform/render/QualitySettings.h"

#include <algorithm>

namespace render {

void QualitySettings::SetMasterTextureLimit(int limit) {
  limit = std::clamp(limit, 0, 3);
  if (limit == textureLimit_) return;
  textureLimit_ = limit;
  ++textureLimitVersion_;
}

void QualitySettings::SetRenderScale(float scale) {
  renderScale_ = scale >= kMinRenderScale ? std::min(scale, 1.0f) : kMinRenderScale; // NaN: the least
}

void QualitySettings::Reset() {
  shadows_ = ShadowQuality::HardOnly;
  vsync_ = 1;
  SetMasterTextureLimit(0);
  renderScale_ = 1.0f;
  autoRenderScale_ = false;
  antiAliasing_ = false;
}

} // namespace render
