#pragma once
// The window the player had last time and how its 3D picture is drawn, kept in the preference
// store: the window size (in screen units, while not full screen), full screen on or off, and
// the render scale (a fixed 50-100 % of the window, or the automatic choice). The command line
// (--window, --fullscreen, --render-scale) overrides them for the run and is remembered too;
// the size and full-screen state the window has at the end of a run are what the next one opens with.

#include "platform/render/Window.h"

struct CommandLine;

class WindowSettings {
public:
  static constexpr const char* kWidthKey = "WindowWidth";
  static constexpr const char* kHeightKey = "WindowHeight";
  static constexpr const char* kFullscreenKey = "Fullscreen";
  static constexpr const char* kRenderScaleKey = "RenderScale"; // percent 50-100; 0 automatic
  static constexpr int kAutomaticScale = 0;
  static constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 16384;

  // The window to open: stored values (a stored size out of range falls back to 1280x720), then
  // the command line's, which are stored.
  static render::Window::Options WindowOptions(const CommandLine& cl);
  // Sets the render scale for the run from the command line or the store (the command line's
  // is stored). `fixedStep` runs (counted frames, screenshots) never scale automatically, so
  // their pictures repeat exactly.
  static void ApplyRenderScale(const CommandLine& cl, bool fixedStep);
  // Keeps the window's size (unless full screen) and its full-screen state for the next run.
  static void Remember(const render::Window& window);
};
