#pragma once
// Turns the shown widgets of every loaded scene into a DrawList, in the order hit testing
// sees them (scene by scene, root by root, an object's widgets before its children's), so
// what is drawn last is what the pointer hits first:
//
//   Image        its rect in `color` (times its sprite when it has one); a fill method draws
//                only fillAmount of it: from the left, from the bottom, or clockwise from
//                the top for Radial360; `round` draws the disc inside the rect, `uvTurn` turns
//                the picture's window
//   Text         TrueType glyphs (DrawFont), aligned in its rect, lines split at '\n'
//   controls     the widget a button, slider or input field works through is tinted with the
//                control's state colour (normal, highlighted, pressed, not interactable)
//   InputField   a blinking caret after the text while the field has the keyboard
//
// A widget whose transform is rotated is drawn turned about its rect's centre, with all its
// children (hit testing keeps the unrotated rects). Plain widgets draw nothing. The keyboard focus, when
// shown, is a ring around the focused control over all widgets. Over all of them come the items the immediate-mode controls
// recorded this frame (GuiDrawItems): a sprite over the item's rect, a label centred in it.

#include "platform/ui/DrawList.h"

namespace engine {
class Engine;
class Object;
} // namespace engine

namespace ui {

class Image;
class InputField;
class Text;
class Widget;

class UiPainter {
public:
  // Clears `out` and fills it with the interface of `engine` as it stands.
  static void Paint(engine::Engine& engine, DrawList& out);

  static void PaintImage(const Image& image, glm::vec4 tint, DrawList& out);
  static void PaintText(const Text& text, glm::vec4 tint, DrawList& out, bool caret = false);

private:
  static void PaintGuiItems(engine::Engine& engine, DrawList& out);
  // The keyboard focus (FocusNavigator), when shown: a ring around the focused control.
  static void PaintFocusRing(engine::Engine& engine, DrawList& out);
  static void PaintObject(const engine::Object& object, const InputField* focused, DrawList& out);
};

} // namespace ui
