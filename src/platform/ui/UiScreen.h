#pragma once
// The screen the UI lays out on: its size in pixels. Widgets anchor to it when no ancestor is a
// widget. Screen space has its origin at the bottom-left with y up; the immediate-mode GUI
// pass works in GUI space (origin top-left, y down), and the conversions live here.
//
// One per engine, as an engine system: the window (or a headless run) sets the size once at
// start-up and on every resize. Without one, the size reads as 1280 x 720.
//
// Interface scale: widget offsets, font sizes and plate borders are interface pixels; with a
// reference size set (the game's is 1280 x 720), an interface pixel is Scale() screen pixels,
// as many as make the reference fit the screen (the smaller of the two ratios, in steps of an
// eighth, 0.5 to 4). So a big window, or a dense (high-DPI) screen whose drawable has two pixels
// for each of the window's, shows the interface as a 1280 x 720 window does; anchors still
// place it on the screen's own shape. Without a reference size (the default) the scale is 1.

#include <glm/vec2.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/ui/Rect.h"

namespace engine {
class Engine;
}

namespace ui {

class UiScreen : public engine::EngineSystem {
public:
  static constexpr float kDefaultWidth = 1280.0f;
  static constexpr float kDefaultHeight = 720.0f;

  // The engine's screen, added on first use. Not from inside an engine-system callback: adding
  // a system there would disturb the engine's walk over its systems.
  static UiScreen& Of(engine::Engine& engine);
  static UiScreen* Find(const engine::Engine& engine);
  // The screen size of `engine` (the default when it has no screen yet); never adds one.
  static glm::vec2 SizeOf(const engine::Engine& engine);
  static Rect BoundsOf(const engine::Engine& engine) { return {glm::vec2(0.0f), SizeOf(engine)}; }

  glm::vec2 Size() const { return size_; }
  // Negative sizes are taken as 0.
  void SetSize(glm::vec2 size);
  // (0, 0): no scaling. Sizes that are not positive turn it off.
  void SetReferenceSize(glm::vec2 reference);
  glm::vec2 ReferenceSize() const { return reference_; }
  // Screen pixels per interface pixel.
  float Scale() const;
  // The scale of `engine`'s screen (1 without one); never adds one.
  static float ScaleOf(const engine::Engine& engine);

  // Between screen space and GUI space on a screen `height` pixels high.
  static glm::vec2 ScreenToGui(glm::vec2 screenPoint, float height) { return {screenPoint.x, height - screenPoint.y}; }
  static glm::vec2 GuiToScreen(glm::vec2 guiPoint, float height) { return {guiPoint.x, height - guiPoint.y}; }

private:
  glm::vec2 size_{kDefaultWidth, kDefaultHeight};
  glm::vec2 reference_{0.0f};
};

} // namespace ui
