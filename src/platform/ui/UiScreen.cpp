/*
 * Holds the screen's size and interface scale as one engine system per engine. Of adds the system
 * when it is absent, while SizeOf and ScaleOf go through Find and fall back to 1280 x 720 and 1,
 * so asking never changes the engine.
 */
#include "platform/ui/UiScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace ui {

UiScreen& UiScreen::Of(engine::Engine& engine) {
  if (UiScreen* screen = engine.GetSystem<UiScreen>()) return *screen;
  return *engine.AddSystem<UiScreen>();
}

UiScreen* UiScreen::Find(const engine::Engine& engine) { return engine.GetSystem<UiScreen>(); }

glm::vec2 UiScreen::SizeOf(const engine::Engine& engine) {
  const UiScreen* screen = Find(engine);
  return screen ? screen->Size() : glm::vec2(kDefaultWidth, kDefaultHeight);
}

void UiScreen::SetSize(glm::vec2 size) { size_ = glm::vec2(std::max(size.x, 0.0f), std::max(size.y, 0.0f)); }

void UiScreen::SetReferenceSize(glm::vec2 reference) {
  reference_ = reference.x > 0.0f && reference.y > 0.0f ? reference : glm::vec2(0.0f);
}

float UiScreen::Scale() const {
  // A window of zero size keeps scale 1 instead of the lower clamp of 0.5.
  if (reference_.x <= 0.0f || size_.x <= 0.0f || size_.y <= 0.0f) return 1.0f;
  // A 2560 x 1080 screen with a 1280 x 720 reference gives min(2, 1.5) = 1.5.
  const float fit = std::min(size_.x / reference_.x, size_.y / reference_.y);
  // In eighths, so a window dragged to a new size reuses a few font sizes, not one per pixel.
  return std::clamp(std::round(fit * 8.0f) / 8.0f, 0.5f, 4.0f);
}

float UiScreen::ScaleOf(const engine::Engine& engine) {
  const UiScreen* screen = Find(engine);
  return screen ? screen->Scale() : 1.0f;
}

} // namespace ui
