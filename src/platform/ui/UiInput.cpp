/*
 * Turns queued pointer and keyboard input into calls on pointer handlers and on the focused input
 * field. Injection only appends to the queue; Dispatch takes the queue and gives each entry to
 * Handle, which updates the pointer's state, looks up the object under it in the scene trees and
 * sends the events. Handlers may change the scene in the middle of this, so targets are kept as
 * engine::Ref and state is updated before the calls that depend on it go out.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace ui {
namespace {

// Two views of one handler: the Ref shows whether the component still exists, and the raw pointer
// may be used only after that check.
struct LiveHandler {
  engine::Ref<engine::Component> component;
  PointerHandler* handler;
};

std::vector<LiveHandler> HandlersOn(const engine::Object& object) {
  std::vector<LiveHandler> out;
  for (PointerHandler* h : object.GetComponents<PointerHandler>()) {
    auto* c = dynamic_cast<engine::Component*>(h);
    if (c && c->IsEffectivelyEnabled()) out.push_back({c, h});
  }
  return out;
}

// Over a snapshot, re-checking each handler: an earlier one may hide or destroy the rest.
void Send(engine::Object* object, void (PointerHandler::*hook)(const PointerEvent&), const PointerEvent& e) {
  if (!object) return;
  for (const LiveHandler& h : HandlersOn(*object))
    if (h.component && h.component->IsEffectivelyEnabled()) (h.handler->*hook)(e);
}


// Null matches nothing, so an emptied Ref in the chain is never taken for a hit.
bool Contains(const std::vector<engine::Ref<engine::Object>>& chain, const engine::Object* o) {
  return o && std::any_of(chain.begin(), chain.end(), [o](const auto& ref) { return ref.Get() == o; });
}

// Walks parents before children and overwrites `top` at each match, so the last match wins. An
// inactive object cuts off its whole subtree, but a child is tested even where it sticks out of
// its parent's rect.
void CollectHits(engine::Object& object, glm::vec2 point, Widget*& top) {
  if (!object.ActiveInHierarchy() || object.IsDestroyQueued()) return;
  for (Widget* w : object.GetComponents<Widget>())
    if (w->raycastTarget && w->IsEffectivelyEnabled() && w->ScreenRect().Contains(point)) top = w;
  for (engine::Transform* child : object.GetTransform().Children()) CollectHits(child->GetObject(), point, top);
}

} // namespace

UiInput& UiInput::Of(engine::Engine& engine) {
  if (UiInput* input = engine.GetSystem<UiInput>()) return *input;
  return *engine.AddSystem<UiInput>(engine);
}

UiInput* UiInput::Find(const engine::Engine& engine) { return engine.GetSystem<UiInput>(); }

// --- Injection ---------------------------------------------------------------------------------

void UiInput::MovePointer(int id, glm::vec2 position) { queue_.push_back({Kind::Move, id, position, {}}); }
void UiInput::PressPointer(int id, glm::vec2 position) { queue_.push_back({Kind::Press, id, position, {}}); }
void UiInput::ReleasePointer(int id, glm::vec2 position) { queue_.push_back({Kind::Release, id, position, {}}); }
void UiInput::ReleaseAll() { queue_.push_back({Kind::ReleaseAll, kPrimary, {}, {}}); }
void UiInput::Leave() { queue_.push_back({Kind::Leave, kPrimary, {}, {}}); }
void UiInput::TypeText(std::string text) { queue_.push_back({Kind::Type, kPrimary, {}, std::move(text)}); }
void UiInput::Backspace() { queue_.push_back({Kind::Backspace, kPrimary, {}, {}}); }
void UiInput::Submit() { queue_.push_back({Kind::Submit, kPrimary, {}, {}}); }

// --- Dispatch ----------------------------------------------------------------------------------

void UiInput::Dispatch() {
  // A handler that calls Dispatch gets nothing done here, which keeps pointer state and
  // `secondary_` entries stable while events are being sent.
  if (dispatching_) return;
  dispatching_ = true;
  std::vector<Queued> batch;
  // Swapping empties the queue first, so handlers can inject input without disturbing the loop
  // below.
  batch.swap(queue_);
  for (const Queued& q : batch) Handle(q);
  // The screen may have changed under a pointer that stayed put (a panel opened).
  RefreshHover();
  dispatching_ = false;
}

void UiInput::Handle(const Queued& q) {
  switch (q.kind) {
    case Kind::Move: Move(q.pointer, q.position); break;
    case Kind::Press: HandlePress(q.pointer, q.position); break;
    case Kind::Release: HandleRelease(q.pointer, q.position); break;
    case Kind::ReleaseAll: HandleReleaseAll(); break;
    case Kind::Leave:
      // Only presence ends: a held press keeps its target, and the next move starts with a zero
      // delta.
      primary_.present = false;
      RefreshHover();
      break;
    case Kind::Type:
      // Focus is looked up per entry, so text queued after a Submit in the same batch is dropped
      // unless something took the focus again.
      if (InputField* f = Focused()) f->Type(q.text);
      break;
    case Kind::Backspace:
      if (InputField* f = Focused()) f->Backspace();
      break;
    case Kind::Submit: EndFocusedEdit(); break;
  }
}

PointerEvent UiInput::EventOf(const Pointer& p, int id, glm::vec2 delta) {
  return {p.position, delta, p.pressPosition, id};
}

UiInput::Pointer* UiInput::PointerFor(int id) {
  if (id == kPrimary) return &primary_;
  auto it = secondary_.find(id);
  return it == secondary_.end() ? nullptr : &it->second;
}

void UiInput::Move(int id, glm::vec2 position) {
  Pointer* p = PointerFor(id);
  if (!p) return; // a secondary pointer that is not held has nothing to move
  // A pointer that was not present has no meaningful old position, so its first move counts as no
  // movement. A held one going from (10, 10) to (14, 10) drags by (4, 0).
  const glm::vec2 delta = p->present ? position - p->position : glm::vec2(0.0f);
  p->position = position;
  p->present = true;
  if (id == kPrimary) RefreshHover();
  if (p->down && delta != glm::vec2(0.0f))
    Send(p->pressTarget.Get(), &PointerHandler::OnPointerDrag, EventOf(*p, id, delta));
}

void UiInput::HandlePress(int id, glm::vec2 position) {
  if (id != kPrimary) secondary_.try_emplace(id); // a secondary pointer exists while pressed
  // Moving first brings hover up to date, and handlers run by it may change the screen, so the
  // target is looked up only afterwards.
  Move(id, position);
  Pointer& p = *PointerFor(id);
  if (p.down) return; // a second press without a release: the first one stands
  p.down = true;
  p.pressPosition = position;
  pressesThisFrame_.push_back(position);
  engine::Object* target = ReceiverAt(position);
  p.pressTarget = target;
  if (id == kPrimary) {
    wentDown_ = true;
    // Pressing anywhere but on the field being edited ends its edit.
    if (InputField* f = Focused(); f && &f->GetObject() != target) EndFocusedEdit();
  }
  Send(target, &PointerHandler::OnPointerDown, EventOf(p, id));
}

void UiInput::HandleRelease(int id, glm::vec2 position) {
  // The last stretch of movement reaches the press target as a drag before the up event.
  Move(id, position);
  Pointer* p = PointerFor(id);
  if (!p || !p->down) return;
  // A copy, because the live state is cleared, or its map entry erased, before any handler runs.
  const Pointer released = *p;
  if (id == kPrimary) {
    primary_.down = false;
    primary_.pressTarget.Reset();
    wentUp_ = true;
    releasePosition_ = position;
  } else {
    secondary_.erase(id);
  }
  const engine::Ref<engine::Object> target = released.pressTarget;
  if (!target) return;
  const PointerEvent e = EventOf(released, id);
  Send(target.Get(), &PointerHandler::OnPointerUp, e);
  // The chain is taken anew after the up event, which may have moved or destroyed things. It
  // includes ancestors, so a press and release on a button's label still clicks the button.
  if (target && Contains(ChainAt(position), target.Get())) Send(target.Get(), &PointerHandler::OnPointerClick, e);
}

void UiInput::HandleReleaseAll() {
  // Copied and cleared before sending, so handlers already see every pointer as released.
  std::vector<std::pair<int, Pointer>> held;
  if (primary_.down) held.emplace_back(kPrimary, primary_);
  for (const auto& [id, p] : secondary_) held.emplace_back(id, p);
  primary_.down = false;
  primary_.pressTarget.Reset();
  secondary_.clear();
  for (const auto& [id, p] : held) Send(p.pressTarget.Get(), &PointerHandler::OnPointerUp, EventOf(p, id));
}

// Compares the old and new chains and notifies only the difference: going from one button to
// another in the same panel sends exit and enter to the buttons and nothing to the panel.
void UiInput::RefreshHover() {
  const std::vector<engine::Ref<engine::Object>> before = hovered_;
  hovered_ = primary_.present ? ChainAt(primary_.position) : std::vector<engine::Ref<engine::Object>>{};
  const PointerEvent e = EventOf(primary_, kPrimary);
  // Leaving from the inside out, entering from the outside in.
  for (const auto& ref : before)
    if (engine::Object* o = ref.Get(); o && !Contains(hovered_, o)) Send(o, &PointerHandler::OnPointerExit, e);
  const std::vector<engine::Ref<engine::Object>> now = hovered_;
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (engine::Object* o = it->Get(); o && !Contains(before, o)) Send(o, &PointerHandler::OnPointerEnter, e);
}

engine::Object* UiInput::ReceiverOf(engine::Object* object) {
  for (; object; object = object->Parent())
    if (!HandlersOn(*object).empty()) return object;
  return nullptr;
}

engine::Object* UiInput::ReceiverAt(glm::vec2 point) const {
  Widget* hit = HitTest(point);
  return hit ? ReceiverOf(&hit->GetObject()) : nullptr;
}

// Deepest first: Hovered reads the front, and RefreshHover relies on this order for its exits and
// enters.
std::vector<engine::Ref<engine::Object>> UiInput::ChainAt(glm::vec2 point) const {
  std::vector<engine::Ref<engine::Object>> chain;
  if (Widget* hit = HitTest(point))
    for (engine::Transform* t = &hit->GetTransform(); t; t = t->Parent()) chain.emplace_back(&t->GetObject());
  return chain;
}

// Walk order is the priority here, so the persistent scene has to stay last.
Widget* UiInput::HitTest(glm::vec2 point) const {
  Widget* top = nullptr;
  for (const auto& scene : engine_.LoadedScenes())
    for (engine::Object* root : scene->Roots()) CollectHits(*root, point, top);
  for (engine::Object* root : engine_.PersistentScene().Roots()) CollectHits(*root, point, top);
  return top;
}

engine::Object* UiInput::Hovered() const { return hovered_.empty() ? nullptr : hovered_.front().Get(); }

std::vector<glm::vec2> UiInput::HeldPositions() const {
  std::vector<glm::vec2> held;
  // A held primary pointer that has left the screen is not reported.
  if (primary_.down && primary_.present) held.push_back(primary_.position);
  for (const auto& [id, p] : secondary_)
    if (p.down) held.push_back(p.position);
  return held;
}

void UiInput::FrameEnd(double) {
  wentDown_ = false;
  wentUp_ = false;
  pressesThisFrame_.clear();
}

// --- Focus -------------------------------------------------------------------------------------

void UiInput::Focus(InputField* field) {
  InputField* previous = focused_.Get();
  if (previous == field) return;
  // Switched before EndEdit runs, so code called from there sees the new focus, and a DropFocus
  // for the old field changes nothing.
  focused_ = field;
  if (previous) previous->EndEdit();
}

void UiInput::DropFocus(const InputField* field) {
  if (field && focused_.Get() == field) focused_.Reset();
}

void UiInput::EndFocusedEdit() {
  InputField* field = focused_.Get();
  // Cleared first, so a nested call finds no field and cannot end the same edit twice.
  focused_.Reset();
  if (field) field->EndEdit();
}

} // namespace ui
