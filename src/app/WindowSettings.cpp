/*
 * Turns the command line and the preference store into window options and a render scale, and
 * writes the window's last state back. Command-line values are stored first and then read back, so
 * both sources go through the same range checks. Remember needs the window still open, as it does
 * nothing on a closed one.
 */
#include "app/WindowSettings.h"

#include <algorithm>

#include "app/CommandLine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/render/QualitySettings.h"

namespace {

bool SizeOk(int w, int h) {
  return w >= WindowSettings::kMinWidth && h >= WindowSettings::kMinHeight && w <= WindowSettings::kMaxSide &&
         h <= WindowSettings::kMaxSide;
}

} // namespace

render::Window::Options WindowSettings::WindowOptions(const CommandLine& cl) {
  render::Window::Options o;
  if (cl.window) {
    engine::Prefs::SetInt(kWidthKey, cl.window->first);
    engine::Prefs::SetInt(kHeightKey, cl.window->second);
    // A size asked for is a window of that size, unless full screen is asked for as well.
    engine::Prefs::SetInt(kFullscreenKey, cl.fullscreen ? 1 : 0);
  } else if (cl.fullscreen) {
    engine::Prefs::SetInt(kFullscreenKey, 1);
  }
  const int w = engine::Prefs::GetInt(kWidthKey, o.width), h = engine::Prefs::GetInt(kHeightKey, o.height);
  if (SizeOk(w, h)) {
    o.width = w;
    o.height = h;
  } else {
    // `o` keeps the default size it was built with, so the figures in this message must match
    // those defaults.
    engine::Log::Warning("stored window size " + std::to_string(w) + "x" + std::to_string(h) +
                         " is out of range: opening 1280x720");
  }
  o.fullscreen = engine::Prefs::GetInt(kFullscreenKey, 0) != 0;
  return o;
}

void WindowSettings::ApplyRenderScale(const CommandLine& cl, bool fixedStep) {
  if (cl.renderScale) engine::Prefs::SetInt(kRenderScaleKey, *cl.renderScale);
  int percent = engine::Prefs::GetInt(kRenderScaleKey, kAutomaticScale);
  // A stored 30 or 120 is treated as automatic for this run, while the stored value itself stays
  // as it was.
  if (percent != kAutomaticScale && (percent < 50 || percent > 100)) percent = kAutomaticScale;
  const bool automatic = percent == kAutomaticScale;
  // 75 gives a scale of 0.75; automatic begins at full size and, in a fixed-step run, stays there.
  render::QualitySettings::SetRenderScale(automatic ? 1.0f : static_cast<float>(percent) / 100.0f);
  render::QualitySettings::SetAutoRenderScale(automatic && !fixedStep);
}

void WindowSettings::Remember(const render::Window& window) {
  if (!window.IsOpen()) return;
  engine::Prefs::SetInt(kFullscreenKey, window.Fullscreen() ? 1 : 0);
  // The flag is stored before this return and the size is not, so the last windowed size survives
  // a run that ends in full screen.
  if (window.Fullscreen()) return;
  const glm::ivec2 size = window.WindowSize();
  if (!SizeOk(size.x, size.y)) return;
  engine::Prefs::SetInt(kWidthKey, size.x);
  engine::Prefs::SetInt(kHeightKey, size.y);
}
