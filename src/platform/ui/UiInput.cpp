#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace ui {
namespace {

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

// The first object of the chain that handles the pointer at all.
engine::Object* HandlingObject(const std::vector<engine::Ref<engine::Object>>& chain) {
  for (const auto& ref : chain)
    if (engine::Object* o = ref.Get(); o && !HandlersOn(*o).empty()) return o;
  return nullptr;
}

bool Contains(const std::vector<engine::Ref<engine::Object>>& chain, const engine::Object* o) {
  return o && std::any_of(chain.begin(), chain.end(), [o](const auto& ref) { return ref.Get() == o; });
}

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

void UiInput::MoveTo(glm::vec2 position) { queue_.push_back({Kind::Move, position, {}}); }
void UiInput::Press(glm::vec2 position) { queue_.push_back({Kind::Press, position, {}}); }
void UiInput::Release(glm::vec2 position) { queue_.push_back({Kind::Release, position, {}}); }
void UiInput::Leave() { queue_.push_back({Kind::Leave, {}, {}}); }
void UiInput::TypeText(std::string text) { queue_.push_back({Kind::Type, {}, std::move(text)}); }
void UiInput::Backspace() { queue_.push_back({Kind::Backspace, {}, {}}); }
void UiInput::Submit() { queue_.push_back({Kind::Submit, {}, {}}); }

// --- Dispatch ----------------------------------------------------------------------------------

void UiInput::Dispatch() {
  if (dispatching_) return;
  dispatching_ = true;
  std::vector<Queued> batch;
  batch.swap(queue_);
  for (const Queued& q : batch) Handle(q);
  // The screen may have changed under a pointer that stayed put (a panel opened).
  RefreshHover();
  dispatching_ = false;
}

void UiInput::Handle(const Queued& q) {
  switch (q.kind) {
    case Kind::Move: Move(q.position); break;
    case Kind::Press: HandlePress(q.position); break;
    case Kind::Release: HandleRelease(q.position); break;
    case Kind::Leave:
      present_ = false;
      RefreshHover();
      break;
    case Kind::Type:
      if (InputField* f = Focused()) f->Type(q.text);
      break;
    case Kind::Backspace:
      if (InputField* f = Focused()) f->Backspace();
      break;
    case Kind::Submit: EndFocusedEdit(); break;
  }
}

PointerEvent UiInput::EventNow(glm::vec2 delta) const { return {position_, delta, pressPosition_}; }

void UiInput::Move(glm::vec2 position) {
  const glm::vec2 delta = present_ ? position - position_ : glm::vec2(0.0f);
  position_ = position;
  present_ = true;
  RefreshHover();
  if (down_ && delta != glm::vec2(0.0f)) Send(pressTarget_.Get(), &PointerHandler::OnPointerDrag, EventNow(delta));
}

void UiInput::HandlePress(glm::vec2 position) {
  Move(position);
  if (down_) return; // a second press without a release: the first one stands
  down_ = true;
  wentDown_ = true;
  pressPosition_ = position;
  engine::Object* target = HandlingObject(ChainAt(position));
  pressTarget_ = target;
  // Pressing anywhere but on the field being edited ends its edit.
  if (InputField* f = Focused(); f && &f->GetObject() != target) EndFocusedEdit();
  Send(target, &PointerHandler::OnPointerDown, EventNow());
}

void UiInput::HandleRelease(glm::vec2 position) {
  Move(position);
  if (!down_) return;
  down_ = false;
  wentUp_ = true;
  releasePosition_ = position;
  const engine::Ref<engine::Object> target = pressTarget_;
  pressTarget_.Reset();
  if (!target) return;
  Send(target.Get(), &PointerHandler::OnPointerUp, EventNow());
  if (target && Contains(ChainAt(position), target.Get())) Send(target.Get(), &PointerHandler::OnPointerClick, EventNow());
}

void UiInput::RefreshHover() {
  const std::vector<engine::Ref<engine::Object>> before = hovered_;
  hovered_ = present_ ? ChainAt(position_) : std::vector<engine::Ref<engine::Object>>{};
  const PointerEvent e = EventNow();
  // Leaving from the inside out, entering from the outside in.
  for (const auto& ref : before)
    if (engine::Object* o = ref.Get(); o && !Contains(hovered_, o)) Send(o, &PointerHandler::OnPointerExit, e);
  const std::vector<engine::Ref<engine::Object>> now = hovered_;
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (engine::Object* o = it->Get(); o && !Contains(before, o)) Send(o, &PointerHandler::OnPointerEnter, e);
}

std::vector<engine::Ref<engine::Object>> UiInput::ChainAt(glm::vec2 point) const {
  std::vector<engine::Ref<engine::Object>> chain;
  if (Widget* hit = HitTest(point))
    for (engine::Transform* t = &hit->GetTransform(); t; t = t->Parent()) chain.emplace_back(&t->GetObject());
  return chain;
}

Widget* UiInput::HitTest(glm::vec2 point) const {
  Widget* top = nullptr;
  for (const auto& scene : engine_.LoadedScenes())
    for (engine::Object* root : scene->Roots()) CollectHits(*root, point, top);
  for (engine::Object* root : engine_.PersistentScene().Roots()) CollectHits(*root, point, top);
  return top;
}

engine::Object* UiInput::Hovered() const { return hovered_.empty() ? nullptr : hovered_.front().Get(); }

void UiInput::FrameEnd(double) {
  wentDown_ = false;
  wentUp_ = false;
}

// --- Focus -------------------------------------------------------------------------------------

void UiInput::Focus(InputField* field) {
  InputField* previous = focused_.Get();
  if (previous == field) return;
  focused_ = field;
  if (previous) previous->EndEdit();
}

void UiInput::DropFocus(const InputField* field) {
  if (field && focused_.Get() == field) focused_.Reset();
}

void UiInput::EndFocusedEdit() {
  InputField* field = focused_.Get();
  focused_.Reset();
  if (field) field->EndEdit();
}

} // namespace ui
