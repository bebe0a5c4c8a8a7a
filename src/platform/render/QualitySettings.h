#pragma once
// The engine's graphics quality switches, set by the game's quality selection (or a settings
// screen) whether or not anything is drawn: shadow quality, vertical-sync count and the
// master texture limit. The renderer and the texture library read them every frame.

#include <cstdint>

namespace render {

enum class ShadowQuality { Disable, HardOnly };

class QualitySettings {
public:
  static ShadowQuality Shadows() { return shadows_; }
  static void SetShadows(ShadowQuality q) { shadows_ = q; }
  static bool ShadowsOn() { return shadows_ != ShadowQuality::Disable; }

  // 0 or 1: swaps wait for the display's refresh when 1.
  static int VSyncCount() { return vsync_; }
  static void SetVSyncCount(int count) { vsync_ = count > 0 ? 1 : 0; }

  // 0..3: how many times every texture's resolution is halved. Changing it re-reads textures.
  static int MasterTextureLimit() { return textureLimit_; }
  static void SetMasterTextureLimit(int limit);
  // Bumped on every change of the texture limit, so textures know to rebuild.
  static std::uint32_t TextureLimitVersion() { return textureLimitVersion_; }

  // Back to the defaults (hard shadows, vsync on, full-resolution textures).
  static void Reset();

private:
  static inline ShadowQuality shadows_ = ShadowQuality::HardOnly;
  static inline int vsync_ = 1;
  static inline int textureLimit_ = 0;
  static inline std::uint32_t textureLimitVersion_ = 0;
};

} // namespace render
