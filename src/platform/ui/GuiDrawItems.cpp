/*
 * Looks up the engine's GuiDrawItems system; Of adds one when there is none, while Find only
 * looks.
 */
#include "platform/ui/GuiDrawItems.h"

#include "platform/engine/Engine.h"

namespace ui {

GuiDrawItems& GuiDrawItems::Of(engine::Engine& engine) {
  if (GuiDrawItems* g = engine.GetSystem<GuiDrawItems>()) return *g;
  return *engine.AddSystem<GuiDrawItems>();
}

GuiDrawItems* GuiDrawItems::Find(const engine::Engine& engine) { return engine.GetSystem<GuiDrawItems>(); }

} // namespace ui
