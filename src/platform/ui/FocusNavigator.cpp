/*
 * Finds the front-most menu panel, gathers and orders its controls, and turns direction, next,
 * press and back commands into focus changes or actions on the focused control. Move, Next and
 * Press start from Focused(), which rechecks the remembered panel and control against the live
 * hierarchy, so no caller has to announce that a window opened or closed. While the focus is
 * hidden, the first of these commands only shows it. Back needs no focus and goes straight to the
 * front panel.
 */
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/InputField.h"
#include "platform/ui/MenuNavigation.h"
#include "platform/ui/ScrollText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiInput.h"

namespace ui {
namespace {

// Walks parents before children and overwrites `front` at each enabled panel, so the last one
// visited wins: a later sibling beats an earlier one, and a nested panel beats the one around it.
void CollectPanels(engine::Object& object, MenuNavigation*& front) {
  if (!object.ActiveInHierarchy() || object.IsDestroyQueued()) return;
  if (auto* panel = object.GetComponent<MenuNavigation>(); panel && panel->IsEffectivelyEnabled()) front = panel;
  for (engine::Transform* child : object.GetTransform().Children()) CollectPanels(child->GetObject(), front);
}

// `top` is true only for the panel's own object, whose MenuNavigation must not end the walk; below
// it, an object with a MenuNavigation is skipped with its whole subtree.
void CollectControls(engine::Object& object, bool top, std::vector<Control*>& out) {
  if (!object.ActiveInHierarchy() || object.IsDestroyQueued()) return;
  if (!top && object.GetComponent<MenuNavigation>()) return; // a panel of its own
  for (Control* c : object.GetComponents<Control>())
    if (c->IsInteractive() && c->Graphic() && c->Graphic()->ScreenRect().Width() > 0) out.push_back(c);
  for (engine::Transform* child : object.GetTransform().Children()) CollectControls(child->GetObject(), false, out);
}

Rect RectOf(const Control& c) { return c.Graphic() ? c.Graphic()->ScreenRect() : Rect{}; }

} // namespace

FocusNavigator& FocusNavigator::Of(engine::Engine& engine) {
  if (FocusNavigator* n = engine.GetSystem<FocusNavigator>()) return *n;
  return *engine.AddSystem<FocusNavigator>(engine);
}

FocusNavigator* FocusNavigator::Find(const engine::Engine& engine) { return engine.GetSystem<FocusNavigator>(); }

MenuNavigation* FocusNavigator::FrontPanel() const {
  MenuNavigation* front = nullptr;
  for (const auto& scene : engine_.LoadedScenes())
    for (engine::Object* root : scene->Roots()) CollectPanels(*root, front);
  // Walked last, so a panel here overrides those of the loaded scenes.
  for (engine::Object* root : engine_.PersistentScene().Roots()) CollectPanels(*root, front);
  return front;
}

std::vector<Control*> FocusNavigator::Controls(const MenuNavigation& panel) const {
  std::vector<Control*> out;
  CollectControls(panel.GetObject(), true, out);
  // Reading order: rows from the top (centres within 20 pixels share a row), then left to right.
  std::stable_sort(out.begin(), out.end(), [](const Control* a, const Control* b) {
    const glm::vec2 ca = RectOf(*a).Center(), cb = RectOf(*b).Center();
    // Rounding to whole rows keeps the order consistent, which comparing distances pair by pair
    // would not. Centres at y 195 and 205 both give row 10; 209 and 211 give 10 and 11.
    const float rowA = std::round(ca.y / 20.0f), rowB = std::round(cb.y / 20.0f);
    if (rowA != rowB) return rowA > rowB;
    return ca.x < cb.x;
  });
  return out;
}

Control* FocusNavigator::Focused() {
  MenuNavigation* panel = FrontPanel();
  if (!panel) {
    panel_.Reset();
    focused_.Reset();
    return nullptr;
  }
  if (panel_.Get() != panel) {
    panel_ = panel;
    focused_.Reset();
  }
  const std::vector<Control*> controls = Controls(*panel);
  Control* current = focused_.Get();
  // The remembered control counts only while it is still reachable; otherwise the panel's
  // firstSelected is tried under the same test, then the first control in reading order.
  if (current && std::find(controls.begin(), controls.end(), current) != controls.end()) return current;
  Control* first = panel->firstSelected.Get();
  if (!first || std::find(controls.begin(), controls.end(), first) == controls.end())
    first = controls.empty() ? nullptr : controls.front();
  focused_ = first;
  return first;
}

void FocusNavigator::Focus(Control* control) {
  focused_ = control;
  visible_ = control != nullptr;
}

void FocusNavigator::Reveal() { visible_ = Focused() != nullptr; }

void FocusNavigator::Move(Direction direction) {
  Control* current = Focused();
  if (!current) return;
  if (!visible_) {
    Reveal();
    return;
  }
  if (auto* slider = dynamic_cast<Slider*>(current); slider && (direction == Direction::Left || direction == Direction::Right)) {
    const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
    slider->SetValue(slider->Value() + (direction == Direction::Right ? step : -step));
    return;
  }
  if (auto* scroll = dynamic_cast<ScrollText*>(current); scroll && (direction == Direction::Up || direction == Direction::Down)) {
    scroll->Scroll(direction == Direction::Down ? 1 : -1);
    return;
  }
  const glm::vec2 axis = direction == Direction::Up     ? glm::vec2(0, 1)
                         : direction == Direction::Down ? glm::vec2(0, -1)
                         : direction == Direction::Left ? glm::vec2(-1, 0)
                                                        : glm::vec2(1, 0);
  const glm::vec2 from = RectOf(*current).Center();
  Control* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  // Focused() returned a control, so it has also set panel_ to the front panel.
  for (Control* c : Controls(*panel_.Get())) {
    if (c == current) continue;
    const glm::vec2 d = RectOf(*c).Center() - from;
    const float along = d.x * axis.x + d.y * axis.y;
    if (along <= 1.0f) continue;
    const float across = std::abs(d.x * axis.y - d.y * axis.x);
    // Sideways distance counts double, so a control straight ahead can beat a nearer one off to
    // the side. Going Right, an offset of (100, 0) scores 100, while (60, 30) scores 60 + 2 * 30 =
    // 120.
    const float score = along + 2.0f * across;
    if (score < bestScore) {
      bestScore = score;
      best = c;
    }
  }
  if (best) Focus(best);
}

void FocusNavigator::Next(bool backwards) {
  Control* current = Focused();
  if (!current) return;
  if (!visible_) {
    Reveal();
    return;
  }
  const std::vector<Control*> controls = Controls(*panel_.Get());
  const auto it = std::find(controls.begin(), controls.end(), current);
  const long n = static_cast<long>(controls.size());
  const long at = it == controls.end() ? 0 : it - controls.begin();
  // Adding n before the second remainder keeps the index non-negative: with four controls, going
  // back from 0 gives (-1 % 4 + 4) % 4 = 3.
  Focus(controls[static_cast<std::size_t>(((at + (backwards ? -1 : 1)) % n + n) % n)]);
}

bool FocusNavigator::Press() {
  Control* current = Focused();
  if (!current) return false;
  if (!visible_) {
    Reveal();
    return false;
  }
  if (auto* button = dynamic_cast<Button*>(current)) return button->Click();
  if (auto* field = dynamic_cast<InputField*>(current)) {
    field->Focus();
    return field->IsFocused();
  }
  return false;
}

bool FocusNavigator::Back() {
  MenuNavigation* panel = FrontPanel();
  Button* back = panel ? panel->backButton.Get() : nullptr;
  return back && back->Click();
}

Rect FocusNavigator::FocusRect() {
  if (!visible_) return {};
  Control* c = Focused();
  return c ? RectOf(*c) : Rect{};
}

} // namespace ui
