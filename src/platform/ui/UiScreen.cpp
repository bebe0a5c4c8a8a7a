#include "platform/ui/UiScreen.h"

#include <algorithm>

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

} // namespace ui
