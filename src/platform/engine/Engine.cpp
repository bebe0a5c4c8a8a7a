#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "platform/engine/Guard.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefStore.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeRegistry.h"

namespace engine {
namespace {

Engine* g_current = nullptr;

// The hooks with a per-frame list, in the order of the engine's lists.
constexpr std::uint32_t kListedHooks[kHookCount] = {kHookFrame, kHookPhysicsStep, kHookLateFrame, kHookGui, kHookIk};

// The list of a hook, or -1 for a hook without one.
constexpr int HookIndex(std::uint32_t bit) {
  for (int i = 0; i < static_cast<int>(kHookCount); ++i)
    if (kListedHooks[i] == bit) return i;
  return -1;
}
constexpr std::uint32_t kNoSlot = 0xffffffffu;

// A hook call through the engine's guard: a throw is logged with the hook, type and object.
template <class Fn>
inline void Guarded(Component& c, const char* hook, Fn&& fn) {
  Guard::Run([&] { return std::string(hook) + " of " + c.TypeName() + " on " + c.GetObject().Name(); },
             std::forward<Fn>(fn));
}

// The same for an engine system's call: the system is named by its class.
template <class Fn>
inline void GuardedSystem(EngineSystem& s, const char* call, Fn&& fn) {
  Guard::Run([&] { return std::string(call) + " of system " + TypeRegistry::Demangle(typeid(s).name()); },
             std::forward<Fn>(fn));
}

} // namespace

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(const Options& options) : options_(options) {
  assert(!g_current && "only one engine at a time");
  g_current = this;
  Time::Reset();
  Time::fixedDeltaTime_ = options_.fixedDeltaTime;
  persistent_ = std::make_unique<Scene>("Persistent", -1);
  scenes_ = std::make_unique<SceneManager>(*this);
  auto first = std::make_unique<Scene>("Untitled", -1);
  activeScene_ = first.get();
  loaded_.push_back(std::move(first));
}

Engine::~Engine() {
  // Tear everything down with hooks, so components release what they hold (sounds, bodies).
  UnloadScenes();
  scenes_->DropBackgroundLoads(); // objects built ahead for a switch that will not come
  for (Object* root : persistent_->Roots()) TearDown(*root);
  for (Object* root : persistent_->Roots()) FreeObject(*root);
  persistent_.reset();
  scheduler_.StopEverything();
  systems_.clear();
  Prefs::Save();
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no engine running");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

// ---------------------------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------------------------

void Engine::Step(double dt) {
  if (inFrame_) {
    Log::Error("Engine::Step called inside a frame; ignored");
    return;
  }
  inFrame_ = true;
  // Whatever happens inside, the frame ends with this call: a throw that got past the guards
  // must not leave the engine refusing every later frame.
  struct FrameScope {
    bool& inFrame;
    ~FrameScope() { inFrame = false; }
  } frameScope{inFrame_};
  if (dt < 0) dt = 0;
  const double frameTime = std::min(dt, options_.maxFrameTime);
  Time::frameCount_ += 1;
  Time::unscaledDeltaTime_ = dt;
  Time::realTime_ += dt;
  Time::deltaTime_ = frameTime * Time::timeScale_;
  Time::time_ += Time::deltaTime_;
  scheduler_.SetClock(Time::frameCount_, Time::time_, Time::realTime_);

  scenes_->PollLoads();
  RunStarts();
  ForEachSystem([](EngineSystem& s) { GuardedSystem(s, "frame begin", [&] { s.FrameBegin(); }); });

  // Fixed physics steps for the game time that has built up.
  accumulator_ += Time::deltaTime_;
  int steps = 0;
  const double fixed = options_.fixedDeltaTime;
  while (accumulator_ + 1e-9 >= fixed) {
    if (steps == options_.maxPhysicsStepsPerFrame) {
      accumulator_ = 0; // drop what cannot be caught up rather than spiral
      break;
    }
    accumulator_ -= fixed;
    ++steps;
    Time::inPhysicsStep_ = true;
    RunHookList<kHookPhysicsStep>([](Component& c) { Guarded(c, "physics step", [&] { c.OnPhysicsStep(); }); });
    ForEachSystem([fixed](EngineSystem& s) { GuardedSystem(s, "physics step", [&] { s.PhysicsStep(fixed); }); });
    Time::inPhysicsStep_ = false;
  }

  RunStarts();
  RunHookList<kHookFrame>([](Component& c) { Guarded(c, "frame", [&] { c.OnFrame(); }); });
  scheduler_.ResumeTimed(Time::frameCount_, Time::time_, Time::realTime_);
  RunHookList<kHookIk>([](Component& c) { Guarded(c, "ik", [&] { c.OnIk(0); }); });
  RunHookList<kHookLateFrame>([](Component& c) { Guarded(c, "late frame", [&] { c.OnLateFrame(); }); });

  ForEachSystem([](EngineSystem& s) { GuardedSystem(s, "render", [&] { s.Render(); }); });
  RunHookList<kHookGui>([](Component& c) { Guarded(c, "gui", [&] { c.OnGui(); }); });

  scheduler_.ResumeEndOfFrame();
  ForEachSystem([dt](EngineSystem& s) { GuardedSystem(s, "frame end", [&] { s.FrameEnd(dt); }); });

  ProcessDestroyQueue();
  scenes_->SwitchIfRequested();
  CompactLists();
  // Preference writes of this frame reach the disk now at the latest.
  Prefs::Store().Commit();
}

template <std::uint32_t kHook, class Fn>
void Engine::RunHookList(Fn&& call) {
  static_assert(HookIndex(kHook) >= 0, "a hook without a per-frame list");
  auto& list = lists_[HookIndex(kHook)];
  const std::size_t n = list.size(); // components enlisted during the pass wait for the next one
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->effective_) call(*c);
  }
}

void Engine::RunStarts() {
  for (std::size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i].Get();
    if (!c) continue;
    c->startQueued_ = false;
    if (c->started_ || !c->effective_) continue; // a disabled one queues again when enabled
    c->started_ = true;
    Guarded(*c, "started", [&] { c->OnStarted(); });
  }
  startQueue_.clear();
}

std::size_t Engine::HookListSize(int hook) const {
  const int i = HookIndex(static_cast<std::uint32_t>(hook));
  if (i < 0) return 0;
  return static_cast<std::size_t>(std::count_if(lists_[i].begin(), lists_[i].end(), [](Component* c) { return c; }));
}

// ---------------------------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------------------------

void Engine::Enlist(Component& c) {
  for (int i = 0; i < static_cast<int>(kHookCount); ++i) {
    if (!(c.hooks_ & kListedHooks[i])) continue;
    c.slot_[i] = static_cast<std::uint32_t>(lists_[i].size());
    lists_[i].push_back(&c);
  }
}

void Engine::Delist(Component& c) {
  for (int i = 0; i < static_cast<int>(kHookCount); ++i) {
    if (!(c.hooks_ & kListedHooks[i])) continue;
    const std::uint32_t slot = c.slot_[i];
    if (slot != kNoSlot && slot < lists_[i].size() && lists_[i][slot] == &c) lists_[i][slot] = nullptr;
    c.slot_[i] = kNoSlot;
    listsDirty_ = true;
  }
}

void Engine::CompactLists() {
  if (!listsDirty_) return;
  listsDirty_ = false;
  for (int i = 0; i < static_cast<int>(kHookCount); ++i) {
    auto& list = lists_[i];
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (std::size_t k = 0; k < list.size(); ++k) list[k]->slot_[i] = static_cast<std::uint32_t>(k);
  }
}

// Created (first time) and enabled, for a component whose object is active in the hierarchy.
void Engine::BringUp(Component& c) {
  if (!c.object_->activeInHierarchy_ || !*c.alive_) return;
  if (!c.created_) {
    c.created_ = true;
    Guarded(c, "created", [&] { c.OnCreated(); });
    // The created hook may have hidden the object or disabled the component.
    if (!*c.alive_ || !c.object_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.effective_) {
    c.effective_ = true;
    Enlist(c);
    if (!c.started_ && !c.startQueued_) {
      c.startQueued_ = true;
      startQueue_.emplace_back(&c);
    }
    Guarded(c, "enabled", [&] { c.OnEnabled(); });
  }
}

void Engine::TakeDown(Component& c, bool stopSequences) {
  if (c.effective_) {
    c.effective_ = false;
    Delist(c);
    Guarded(c, "disabled", [&] { c.OnDisabled(); });
  }
  if (stopSequences) scheduler_.StopAll(&c);
}

void Engine::ComponentAttached(Component& c) {
  for (int i = 0; i < static_cast<int>(kHookCount); ++i) c.slot_[i] = kNoSlot;
  BringUp(c);
}

void Engine::ComponentEnabledChanged(Component& c) {
  if (!c.object_->activeInHierarchy_) return;
  if (c.enabled_)
    BringUp(c);
  else
    TakeDown(c, false); // a disabled component's sequences run on; hiding its object stops them
}

void Engine::ActiveChanged(Object& object) {
  const Object* parent = object.Parent();
  const bool parentActive = parent ? parent->activeInHierarchy_ : true;
  const bool now = object.lifecycleStarted_ && object.activeSelf_ && parentActive && !object.isTemplate_;
  if (now == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = now;
  // Components of this object, then children (over copies: hooks may change both).
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count && i < object.components_.size(); ++i) {
    Component* c = object.components_[i].get();
    if (!c) continue;
    if (now) {
      if (!object.activeInHierarchy_) break; // a hook hid the object again
      BringUp(*c);
    } else {
      TakeDown(*c, true);
    }
  }
  const std::vector<Transform*> children = object.transform_.Children();
  for (Transform* child : children) {
    if (child->Parent() == &object.transform_) ActiveChanged(child->GetObject());
  }
}

void Engine::StartLifecycle(Object& root) {
  // Mark the whole subtree first, so created hooks see a complete, resolved hierarchy.
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->lifecycleStarted_ = true;
    for (Transform* child : o->transform_.Children()) stack.push_back(&child->GetObject());
  }
  ActiveChanged(root);
}

// ---------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------

Object* Engine::CreateObject(const std::string& name, Scene* scene) {
  // Between scenes (a scene-unloaded call) there is no active scene: such objects persist.
  Scene* target = scene ? scene : activeScene_ ? activeScene_ : persistent_.get();
  auto obj = std::make_unique<Object>(*this, target, name);
  Object* raw = obj.get();
  raw->lifecycleStarted_ = true;
  raw->activeInHierarchy_ = true;
  target->Add(std::move(obj));
  return raw;
}

Object* Engine::Copy(const Object& original, Transform* parent) {
  const Transform& t = original.GetTransform();
  return Copy(original, t.Position(), t.Rotation(), parent);
}

Object* Engine::Copy(const Object& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
  Scene* target = parent ? parent->GetObject().GetScene() : activeScene_;
  if (!target) target = persistent_.get();
  CopyContext ctx;
  std::vector<std::pair<const Object*, Object*>> order;

  // Pass 1: the object tree, inactive to the lifecycle until everything is copied.
  struct Builder {
    Engine& engine;
    Scene* scene;
    CopyContext& ctx;
    std::vector<std::pair<const Object*, Object*>>& order;
    Object* Build(const Object& src, Transform* parentT) {
      auto obj = std::make_unique<Object>(engine, scene, src.Name());
      Object* raw = obj.get();
      raw->tag_ = src.tag_;
      raw->activeSelf_ = src.activeSelf_;
      scene->Add(std::move(obj));
      if (parentT) {
        raw->transform_.parent_ = parentT;
        parentT->children_.push_back(&raw->transform_);
      }
      raw->transform_.localPosition_ = src.transform_.localPosition_;
      raw->transform_.localRotation_ = src.transform_.localRotation_;
      raw->transform_.localScale_ = src.transform_.localScale_;
      ctx.objects[&src] = raw;
      order.emplace_back(&src, raw);
      for (Transform* child : src.transform_.Children()) Build(child->GetObject(), &raw->transform_);
      return raw;
    }
  } builder{*this, target, ctx, order};
  Object* root = builder.Build(original, nullptr);
  if (parent) root->transform_.SetParent(parent, false);
  root->transform_.SetPosition(position);
  root->transform_.SetRotation(rotation);

  // Pass 2: components with their field values (not attached to the lifecycle yet).
  for (auto& [src, dst] : order) {
    for (const auto& c : src->components_) {
      if (!c || c->destroyQueued_) continue;
      const TypeInfo* type = c->type_;
      if (!type || !type->create) continue;
      std::unique_ptr<Component> copy = type->create();
      copy->object_ = dst;
      copy->engine_ = this;
      copy->type_ = type;
      copy->hooks_ = type->hooks;
      copy->enabled_ = c->enabled_;
      for (int i = 0; i < static_cast<int>(kHookCount); ++i) copy->slot_[i] = kNoSlot;
      ctx.components[c.get()] = copy.get();
      dst->components_.push_back(std::move(copy));
    }
  }
  // Pass 3: fields, now that every copied component exists for references to map onto.
  for (const auto& [src, dst] : ctx.components) CopyFields(*src->type_, dst, src, ctx);
  // Pass 4: lifecycle, as for a loaded scene.
  StartLifecycle(*root);
  return root;
}

void Engine::Destroy(Object* object) {
  if (!object || object->destroyQueued_ || object->isTemplate_) return;
  object->destroyQueued_ = true;
  destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  // A component of an object that is going anyway needs no queue entry of its own.
  if (!component || component->destroyQueued_ || component->object_->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponents_.push_back(component);
}

void Engine::Destroy(Object* object, double delaySeconds) {
  if (!object) return;
  Ref<Object> ref(object);
  scheduler_.After(nullptr, delaySeconds, [this, ref] {
    if (ref) Destroy(ref.Get());
  });
}

void Engine::TearDown(Object& object) {
  object.destroyQueued_ = true; // hooks of the dying subtree cannot queue it again
  const std::vector<Transform*> children = object.transform_.Children();
  for (Transform* child : children) TearDown(child->GetObject());
  for (auto& c : object.components_) {
    if (!c || !*c->alive_) continue;
    TakeDown(*c, true);
    if (c->created_) Guarded(*c, "destroyed", [&] { c->OnDestroyed(); });
    scheduler_.StopAll(c.get()); // a destroyed hook may have started one
    *c->alive_ = false;
  }
  object.activeInHierarchy_ = false;
  *object.alive_ = false;
}

void Engine::FreeObject(Object& root) {
  // Detach from the parent, then release the subtree from its scene (children first).
  if (root.transform_.parent_) root.transform_.DetachFromParent();
  std::vector<Object*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform_.Children()) subtree.push_back(&child->GetObject());
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    Object* o = *it;
    for (auto& c : o->components_)
      if (c) Delist(*c);
    o->transform_.children_.clear();
    // The scene's slot is left empty and compacted once the queue is done.
    std::unique_ptr<Object> owned = o->scene_ ? o->scene_->Take(o) : nullptr;
  }
}

void Engine::ProcessDestroyQueue() {
  // A destroyed hook may destroy more: keep going until the queue is empty.
  for (int round = 0; round < 100 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    std::vector<Component*> comps;
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      if (!*c->alive_) continue;
      Object& owner = *c->object_;
      TakeDown(*c, true);
      if (c->created_) Guarded(*c, "destroyed", [&] { c->OnDestroyed(); });
      scheduler_.StopAll(c);
      *c->alive_ = false;
      Delist(*c);
      auto& v = owner.components_;
      for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == c) {
          v.erase(it);
          break;
        }
    }
    std::vector<Object*> objs;
    objs.swap(destroyObjects_);
    for (Object* o : objs)
      if (*o->alive_) TearDown(*o);
    // An object whose ancestor is in the same batch goes with that ancestor. Which ones those
    // are is settled before anything is freed: freeing an ancestor frees its children too.
    const std::unordered_set<const Object*> batch(objs.begin(), objs.end());
    std::vector<Object*> roots;
    for (Object* o : objs) {
      bool freedWithAncestor = false;
      for (const Transform* t = o->transform_.Parent(); t && !freedWithAncestor; t = t->Parent())
        freedWithAncestor = batch.count(&t->GetObject()) > 0;
      if (!freedWithAncestor) roots.push_back(o);
    }
    for (Object* o : roots) FreeObject(*o);
  }
  for (auto& scene : loaded_) scene->Compact();
  persistent_->Compact();
}

std::vector<Object*> Engine::AllObjects(bool includeInactive) const {
  std::vector<Object*> out;
  auto take = [&](const Scene& s) {
    for (const auto& o : s.objects_)
      if (o && !o->destroyQueued_ && (includeInactive || o->activeInHierarchy_)) out.push_back(o.get());
  };
  for (const auto& s : loaded_) take(*s);
  take(*persistent_);
  return out;
}

Object* Engine::Find(const std::string& name) const {
  if (name.find('/') != std::string::npos) return FindByPath(name);
  for (Object* o : AllObjects(false))
    if (o->Name() == name) return o;
  return nullptr;
}

Object* Engine::FindByPath(const std::string& path) const {
  const auto slash = path.find('/');
  if (slash == std::string::npos) return Find(path);
  const std::string rootName = path.substr(0, slash);
  const std::string rest = path.substr(slash + 1);
  for (Object* o : AllObjects(false)) {
    if (o->Name() != rootName) continue;
    if (Transform* t = o->GetTransform().Find(rest); t && t->GetObject().ActiveInHierarchy()) return &t->GetObject();
  }
  return nullptr;
}

std::vector<Object*> Engine::FindWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  for (Object* o : AllObjects(false))
    if (o->Tag() == tag) out.push_back(o);
  return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes
// ---------------------------------------------------------------------------------------------

void Engine::UnloadScenes() {
  // Hooks of the dying scene may create objects in it: keep going until nothing there lives, so
  // every component gets its hooks and stops its sequences before the memory goes.
  for (bool again = true; again;) {
    again = false;
    for (auto& scene : loaded_)
      for (Object* root : scene->Roots())
        if (*root->alive_) {
          TearDown(*root);
          again = true;
        }
  }
  // Queued destructions of what was just torn down go too: that memory is freed below.
  std::erase_if(destroyObjects_, [](Object* o) { return !*o->alive_; });
  std::erase_if(destroyComponents_, [](Component* c) { return !*c->alive_; });
  for (auto& scene : loaded_)
    for (auto& o : scene->objects_)
      if (o)
        for (auto& c : o->components_)
          if (c) Delist(*c);
  loaded_.clear();
  activeScene_ = nullptr;
  CompactLists();
  ForEachSystem([](EngineSystem& s) { GuardedSystem(s, "scene unloaded", [&] { s.SceneUnloaded(); }); });
}

void Engine::AdoptScene(std::unique_ptr<Scene> scene) {
  activeScene_ = scene.get();
  loaded_.push_back(std::move(scene));
}

void Engine::MoveToPersistent(Object& root) {
  if (root.scene_ == persistent_.get()) return;
  std::vector<Object*> subtree{&root};
  for (std::size_t i = 0; i < subtree.size(); ++i)
    for (Transform* child : subtree[i]->transform_.Children()) subtree.push_back(&child->GetObject());
  for (Object* o : subtree) {
    std::unique_ptr<Object> owned = o->scene_ ? o->scene_->Take(o) : nullptr;
    if (owned) persistent_->Add(std::move(owned));
  }
  for (auto& s : loaded_) s->Compact();
}

} // namespace engine
