#pragma once
// The engine: owns the scenes and their objects, runs the lifecycle and the frame loop.
// Step(dt) runs exactly one frame of the given length; tests and headless runs drive the game
// with it, so the same inputs and seed give the same run. The frame order is in docs/frame.md.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/engine/Object.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Scheduler.h"

namespace engine {

class SceneManager;

class Engine {
public:
  struct Options {
    double fixedDeltaTime = 1.0 / 50.0;
    // A long frame (a stall, a breakpoint) runs at most this much game time...
    double maxFrameTime = 1.0 / 3.0;
    // ...and at most this many physics steps.
    int maxPhysicsStepsPerFrame = 8;
    // Background scene loads complete in the frame after they were asked for, so runs repeat
    // exactly. A windowed run turns this off and lets loads finish when they finish.
    bool deterministicLoads = true;
  };

  Engine();
  explicit Engine(const Options& options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this run. Exactly one exists at a time.
  static Engine& Current();
  static bool HasCurrent();

  void Step(double dt);
  bool InFrame() const { return inFrame_; }
  const Options& GetOptions() const { return options_; }

  // --- Objects -------------------------------------------------------------------------------
  // A new, active root object in the active scene (or `scene`).
  Object* CreateObject(const std::string& name, Scene* scene = nullptr);
  // Copies `original` (a template or a live object) with its components, field values and whole
  // child hierarchy. References inside the copied hierarchy point at the copies.
  Object* Copy(const Object& original, Transform* parent = nullptr);
  Object* Copy(const Object& original, const glm::vec3& position, const glm::quat& rotation,
               Transform* parent = nullptr);
  // Deferred to the end of the frame; children go with their parent.
  void Destroy(Object* object);
  void Destroy(Component* component);
  void Destroy(Object* object, double delaySeconds);

  // Searches over shown objects of the loaded scenes (persistent scene included), in order.
  Object* Find(const std::string& name) const;
  // "Root/Child/Grandchild"; a single name behaves like Find.
  Object* FindByPath(const std::string& path) const;
  std::vector<Object*> FindWithTag(const std::string& tag) const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const;
  std::vector<Object*> AllObjects(bool includeInactive) const;

  // --- Scenes --------------------------------------------------------------------------------
  SceneManager& Scenes() { return *scenes_; }
  Scene* ActiveScene() const { return activeScene_; }
  Scene& PersistentScene() { return *persistent_; }
  const std::vector<std::unique_ptr<Scene>>& LoadedScenes() const { return loaded_; }

  // --- Services ------------------------------------------------------------------------------
  Scheduler& GetScheduler() { return scheduler_; }
  template <class S, class... A>
  S* AddSystem(A&&... args) {
    systems_.push_back(std::make_unique<S>(std::forward<A>(args)...));
    return static_cast<S*>(systems_.back().get());
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // The engine's list of the T that have listed themselves, made on first ask (Registry.h).
  template <class T>
  Registry<T>& Listed() {
    auto& slot = registries_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<Registry<T>>();
    return static_cast<Registry<T>&>(*slot);
  }
  // State of type T the engine owns (settings the platform keeps for a run), default-made on
  // first ask, so a new engine starts with the defaults.
  template <class T>
  T& Owned() {
    auto& slot = owned_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *std::static_pointer_cast<T>(slot);
  }
  // The running engine's T (Owned); while no engine runs, one the process keeps for the time
  // between engines (what is set there never reaches an engine).
  template <class T>
  static T& OwnedByCurrent() {
    static T between;
    return HasCurrent() ? Current().Owned<T>() : between;
  }
  // The running engine's list of T (Listed), or an empty one when no engine runs.
  template <class T>
  static const std::vector<T*>& ListedInCurrent() {
    static const std::vector<T*> none;
    return HasCurrent() ? Current().Listed<T>().Items() : none;
  }

  // Number of components in a per-frame hook list (benchmarks, diagnostics).
  std::size_t HookListSize(int hook) const;

private:
  friend class Object;
  friend class Component;
  friend class SceneLoader;
  friend class SceneManager;

  // Lifecycle, called by Object and Component.
  void ComponentAttached(Component& c);
  void ActiveChanged(Object& root);
  void ComponentEnabledChanged(Component& c);
  void StartLifecycle(Object& root);
  void BringUp(Component& c);
  void TakeDown(Component& c, bool stopSequences);
  void Enlist(Component& c);
  void Delist(Component& c);
  void RunStarts();
  template <std::uint32_t kHook, class Fn>
  void RunHookList(Fn&& call);
  void ProcessDestroyQueue();
  void TearDown(Object& object); // hooks of a dying subtree, deepest first
  void FreeObject(Object& root);
  void CompactLists();
  // By index: a system added during a call (which it should not be) is not visited this time.
  template <class Fn>
  void ForEachSystem(Fn&& fn) {
    const std::size_t n = systems_.size();
    for (std::size_t i = 0; i < n; ++i) fn(*systems_[i]);
  }

  // Scene switching (SceneManager).
  void UnloadScenes();
  void AdoptScene(std::unique_ptr<Scene> scene);
  void MoveToPersistent(Object& root);

  Options options_;
  Scheduler scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  // Before the scenes, so it goes after them: components take themselves off as they go.
  std::unordered_map<std::type_index, std::unique_ptr<RegistryBase>> registries_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> owned_;
  std::vector<std::unique_ptr<Scene>> loaded_;
  std::unique_ptr<Scene> persistent_;
  Scene* activeScene_ = nullptr;
  std::vector<std::unique_ptr<EngineSystem>> systems_;

  std::vector<Component*> lists_[kHookCount];
  bool listsDirty_ = false;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Object*> destroyObjects_;
  std::vector<Component*> destroyComponents_;
  double accumulator_ = 0;
  bool inFrame_ = false;
};

template <class T>
T* Engine::FindComponent(bool includeInactive) const {
  for (Object* o : AllObjects(includeInactive))
    if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
std::vector<T*> Engine::FindComponents(bool includeInactive) const {
  std::vector<T*> out;
  for (Object* o : AllObjects(includeInactive))
    for (T* c : o->GetComponents<T>()) out.push_back(c);
  return out;
}

} // namespace engine
