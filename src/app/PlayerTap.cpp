/*
 * Turns an object path into a checked tap. Tap finds the object, makes sure it handles clicks and
 * is interactable, takes the centre of its graphic, and has Reaches hit-test that point before any
 * input is sent. A refusal leaves its reason in why for the caller to report.
 */
#include "app/PlayerTap.h"

#include "app/ScriptTarget.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/ui/Control.h"
#include "platform/ui/UiInput.h"
#include "platform/ui/UiScreen.h"
#include "platform/ui/Widget.h"

namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

} // namespace

std::string PlayerTap::FormatPoint(glm::vec2 p) {
  return "(" + ScriptTarget::FormatNumber(p.x) + ", " + ScriptTarget::FormatNumber(p.y) + ")";
}

bool PlayerTap::Reaches(engine::Engine& engine, const engine::Object& object, glm::vec2 point, std::string& why) {
  const glm::vec2 screen = ui::UiScreen::SizeOf(engine);
  const std::string name = Quoted(object.Path());
  if (!ui::Rect{glm::vec2(0.0f), screen}.Contains(point)) {
    why = name + " is off screen at " + FormatPoint(point) + " (the screen is " + ScriptTarget::FormatNumber(screen.x) +
          " x " + ScriptTarget::FormatNumber(screen.y) + ")";
    return false;
  }
  const ui::UiInput* input = ui::UiInput::Find(engine);
  // Without a UiInput there is no hit, which reads the same as a point where nothing takes the
  // pointer.
  const ui::Widget* hit = input ? input->HitTest(point) : nullptr;
  if (!hit) {
    why = "nothing takes the pointer at " + FormatPoint(point) + ", where " + name + " is (not a raycast target?)";
    return false;
  }
  // The hit may be a child, such as the label on a button, so the comparison is with the object
  // that receives its clicks.
  const engine::Object* receiver = ui::UiInput::ReceiverOf(&hit->GetObject());
  if (receiver == &object) return true;
  // Name what would take the tap instead (a button under its label), else the widget on top.
  why = name + " is covered by " + Quoted((receiver ? *receiver : hit->GetObject()).Path()) + " at " + FormatPoint(point);
  return false;
}

bool PlayerTap::Tap(engine::Engine& engine, const std::string& path, std::string& why) {
  engine::Object* o = ScriptTarget::Shown(engine, path, why);
  if (!o) return false;
  // The path must name the object that takes the click itself; a child of a button is refused even
  // though its parent would react.
  if (ui::UiInput::ReceiverOf(o) != o) {
    why = Quoted(path) + " takes no clicks (no button on it)";
    return false;
  }
  const auto* control = o->GetComponent<ui::Control>();
  if (control && !control->IsInteractive()) {
    why = Quoted(path) + " is not interactable";
    return false;
  }
  // A control names its own graphic; an object without a control is tapped on its own widget.
  const ui::Widget* graphic = control ? control->Graphic() : o->GetComponent<ui::Widget>();
  if (!graphic) {
    why = Quoted(path) + " has no widget to tap";
    return false;
  }
  const glm::vec2 point = graphic->ScreenRect().Center();
  if (!Reaches(engine, *o, point, why)) return false;
  ui::UiInput& input = ui::UiInput::Of(engine);
  input.Tap(point);
  input.Leave(); // a finger lifted: nothing stays hovered
  return true;
}
