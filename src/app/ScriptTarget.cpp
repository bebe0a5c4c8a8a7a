/*
 * Resolves a script's path to engine objects by matching names from the last part upward through
 * the parents, then turns what an object displays into text. Find sorts the matches by active
 * state; Shown and IsShown both build on it, but with no shown match Shown gives null and a reason
 * while IsShown simply answers false. Describe and Value check the text widgets in the same order,
 * and Value falls back to Describe when no single reading applies. Nothing is kept between calls,
 * so each lookup walks the engine's objects afresh.
 */
#include "app/ScriptTarget.h"

#include <charconv>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace {

// The parts are views into `path`, so its characters must outlive them. "Menu/Play" gives "Menu"
// and "Play"; an empty path gives one empty part, so the result always has a last part to match.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto slash = path.find('/');
    parts.push_back(path.substr(0, slash));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return parts;
}

// True when `object` is named parts.back(), its parent parts[n-2], and so on up.
bool NamedBy(const engine::Object& object, const std::vector<std::string_view>& parts) {
  const engine::Object* o = &object;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    // Running out of parents before parts means the path is deeper than the object, so it does not
    // match. Ancestors left over after the loop are ignored, which lets a path start below a root.
    if (!o || o->Name() != *it) return false;
    o = o->Parent();
  }
  return true;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

std::string Candidates(const std::vector<engine::Object*>& objects) {
  std::string out;
  for (const engine::Object* o : objects) {
    if (!out.empty()) out += ", ";
    out += o->Path();
  }
  return out;
}

const ui::Image* FilledImage(const engine::Object& object) {
  for (const ui::Image* image : object.GetComponents<ui::Image>())
    if (image->fillMethod != ui::FillMethod::None) return image;
  return nullptr;
}

} // namespace

ScriptTarget::Matches ScriptTarget::Find(const engine::Engine& engine, const std::string& path) {
  Matches m;
  const std::vector<std::string_view> parts = Split(path);
  for (engine::Object* o : engine.AllObjects(true)) {
    if (!NamedBy(*o, parts)) continue;
    (o->ActiveInHierarchy() ? m.shown : m.hidden).push_back(o);
  }
  return m;
}

engine::Object* ScriptTarget::Shown(const engine::Engine& engine, const std::string& path, std::string& why) {
  const Matches m = Find(engine, path);
  // Hidden matches are looked at only when nothing is shown, so they affect the reason given but
  // never make a shown name ambiguous.
  if (m.shown.size() == 1) return m.shown.front();
  if (m.shown.size() > 1)
    why = Quoted(path) + " is ambiguous: " + Candidates(m.shown) + " (name one by its Parent/Child path)";
  else if (!m.hidden.empty())
    why = Quoted(path) + " is hidden";
  else
    why = "no object " + Quoted(path);
  return nullptr;
}

std::optional<bool> ScriptTarget::IsShown(const engine::Engine& engine, const std::string& path, std::string& why) {
  const Matches m = Find(engine, path);
  if (m.shown.size() > 1) {
    why = Quoted(path) + " is ambiguous: " + Candidates(m.shown) + " (name one by its Parent/Child path)";
    return std::nullopt;
  }
  // Several shown matches have already returned, so false here means exactly zero, and `why` is
  // left untouched.
  return m.shown.size() == 1;
}

bool ScriptTarget::StartedUp(const engine::Object& object) {
  // Components that are not effectively enabled are skipped, so a switched-off one cannot hold the
  // answer at false. An object without components counts as started.
  for (const std::unique_ptr<engine::Component>& c : object.Components())
    if (c->IsEffectivelyEnabled() && !c->Started()) return false;
  return true;
}

std::string ScriptTarget::Describe(const engine::Object& object) {
  if (!object.ActiveInHierarchy()) return "hidden";
  if (const auto* field = object.GetComponent<ui::InputField>()) return field->GetText();
  if (const auto* text = object.GetComponent<ui::Text>()) return text->text;
  if (const auto* text = object.GetComponent<render::TextMesh>()) return text->text;
  std::string out = "shown";
  // The suffixes add up: a slider at 0.5 on an object with an interactive control and no filled
  // image reads "shown value=0.5 interactable=true".
  if (const auto* slider = object.GetComponent<ui::Slider>()) out += " value=" + FormatNumber(slider->Value());
  if (const ui::Image* image = FilledImage(object)) out += " fill=" + FormatNumber(image->FillAmount());
  if (const auto* control = object.GetComponent<ui::Control>())
    out += std::string(" interactable=") + (control->IsInteractive() ? "true" : "false");
  return out;
}

std::string ScriptTarget::Value(const engine::Object& object) {
  if (object.ActiveInHierarchy()) {
    if (const auto* field = object.GetComponent<ui::InputField>()) return field->GetText();
    if (const auto* text = object.GetComponent<ui::Text>()) return text->text;
    if (const auto* text = object.GetComponent<render::TextMesh>()) return text->text;
    // The bare number, "0.5" rather than "shown value=0.5", lets ScriptRunner::Compare treat it as
    // a number.
    if (const auto* slider = object.GetComponent<ui::Slider>()) return FormatNumber(slider->Value());
    if (const ui::Image* image = FilledImage(object)) return FormatNumber(image->FillAmount());
  }
  return Describe(object);
}

std::string ScriptTarget::FormatNumber(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest form that round-trips. It adds no
  // terminating zero, so the string is built up to `end`.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "nan";
  return std::string(buffer, end);
}
