#pragma once
// The engine's graphics quality switches, set by the game's quality selection (or a settings
// screen) whether or not anything is drawn: shadow quality, vertical-sync count, the master
// texture limit and the render scale. The renderer and the texture library read them every
// frame. Soft shadow edges follow the texture limit (SoftShadows).
//
// The switches are the running engine's (Engine::Owned): a new engine starts with the defaults.

#include <atomic>
#include <cstdint>

namespace render {

enum class ShadowQuality { Disable, HardOnly };

class QualitySettings {
public:
  static ShadowQuality Shadows() { return S().shadows; }
  static void SetShadows(ShadowQuality q) { S().shadows = q; }
  static bool ShadowsOn() { return S().shadows != ShadowQuality::Disable; }

  // 0 or 1: swaps wait for the display's refresh when 1.
  static int VSyncCount() { return S().vsync; }
  static void SetVSyncCount(int count) { S().vsync = count > 0 ? 1 : 0; }

  // 0..3: how many times every texture's resolution is halved. Changing it re-reads textures.
  static int MasterTextureLimit() { return S().textureLimit; }
  static void SetMasterTextureLimit(int limit);
  // Bumped on every change of the texture limit, so textures know to rebuild (counted for the
  // whole process: textures outlive an engine).
  static std::uint32_t TextureLimitVersion() { return textureLimitVersion_; }

  // The sun's shadow map: 1024 texels a side; with full-resolution textures its edges are
  // soft (four comparisons blended), otherwise hard (one).
  static int ShadowMapSize() { return 1024; }
  static bool SoftShadows() { return S().textureLimit == 0; }

  // Edges of the 3D picture smoothed by a pass over it (which also scales it up to the window).
  static bool AntiAliasing() { return S().antiAliasing; }
  static void SetAntiAliasing(bool on) { S().antiAliasing = on; }

  // The 3D picture is drawn at this fraction of the window (0.5 to 1) and scaled up to it;
  // the interface is always drawn at full size. With the automatic choice on, the renderer
  // lowers the scale (down to 0.5) while frames take longer than 1/30 s, and raises it again,
  // never above RenderScale(), once they are quick.
  static float RenderScale() { return S().renderScale; }
  static void SetRenderScale(float scale);
  static bool AutoRenderScale() { return S().autoRenderScale; }
  static void SetAutoRenderScale(bool on) { S().autoRenderScale = on; }
  static constexpr float kMinRenderScale = 0.5f;

  // Back to the defaults (hard shadows, vsync on, full-resolution textures, full render scale,
  // no automatic scale, no anti-aliasing).
  static void Reset();

  // What the engine keeps.
  struct State {
    ShadowQuality shadows = ShadowQuality::HardOnly;
    int vsync = 1;
    // Atomic: the warm-up's helper thread reads it while it uploads its pictures.
    std::atomic<int> textureLimit{0};
    float renderScale = 1.0f;
    bool autoRenderScale = false;
    bool antiAliasing = false;
  };

private:
  static State& S();

  static inline std::atomic<std::uint32_t> textureLimitVersion_{0};
};

} // namespace render
