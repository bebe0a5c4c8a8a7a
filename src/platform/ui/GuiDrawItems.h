#pragma once
// What the immediate-mode controls (Gui) asked to show this frame: each call records one item,
// in call order, and the interface painter draws them on top of the widgets when the frame ends.
// The list starts empty every frame, so a control that is no longer called is no longer drawn.
//
// One per engine, as an engine system; Of() adds it on first use (not from inside an
// engine-system callback).

#include <string>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/ui/Rect.h"

namespace engine {
class Engine;
}

namespace ui {

struct GuiDrawItem {
  Rect rect;          // GUI space: screen pixels, origin top-left, y down
  std::string sprite; // a sprite name, or a texture's resource path ("" for none)
  std::string label;  // text centred in the rect ("" for none)
  bool panel = false;  // drawn on a button panel (plain buttons: their sprite is the panel)
  bool held = false;   // the pointer holds it down: drawn pressed
};

class GuiDrawItems : public engine::EngineSystem {
public:
  static GuiDrawItems& Of(engine::Engine& engine);
  static GuiDrawItems* Find(const engine::Engine& engine);

  void Add(GuiDrawItem item) { items_.push_back(std::move(item)); }
  const std::vector<GuiDrawItem>& Items() const { return items_; }

  void FrameBegin() override { items_.clear(); }

private:
  std::vector<GuiDrawItem> items_;
};

} // namespace ui
