#pragma once
// Base of every component. A component is a class with fields (its settings, described once in a
// field table for the scene loader) and lifecycle hooks the engine calls; docs/frame.md gives
// the order. A component joins a hook's list only when its class overrides that hook.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace physics {
class Collider;
class Collision;
} // namespace physics

namespace engine {

class Engine;
class Object;
class Transform;

// Bits of the hook mask: which hooks a component class overrides.
enum Hook : std::uint32_t {
  kHookFrame = 1u << 0,
  kHookPhysicsStep = 1u << 1,
  kHookLateFrame = 1u << 2,
  kHookGui = 1u << 3,
  kHookIk = 1u << 4,
  kHookTrigger = 1u << 5,
  kHookCollision = 1u << 6,
  kHookCount = 5, // hooks with a per-frame list (frame, physics step, late, gui, ik)
};

class Component {
public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // --- Lifecycle hooks (all optional) -------------------------------------------------------
  // Once, when the component first exists on an active object. Siblings may not exist yet.
  virtual void OnCreated() {}
  // Whenever the component becomes effectively enabled (itself and its object active).
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}
  // Once, before the component's first frame, after the whole scene exists.
  virtual void OnStarted() {}
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}
  virtual void OnTriggerEntered(physics::Collider& /*other*/) {}
  virtual void OnTriggerStayed(physics::Collider& /*other*/) {}
  virtual void OnTriggerLeft(physics::Collider& /*other*/) {}
  virtual void OnCollision(const physics::Collision& /*collision*/) {}
  virtual void OnGui() {}
  virtual void OnIk(int /*layer*/) {}
  // Once, when the component is destroyed (only if it was created).
  virtual void OnDestroyed() {}

  // --- State ---------------------------------------------------------------------------------
  Object& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const { return *engine_; }
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, created, and the object active in the hierarchy.
  bool IsEffectivelyEnabled() const { return effective_; }
  bool Created() const { return created_; }
  // True once the component (or its object) is to be destroyed at the end of the frame.
  bool IsDestroyQueued() const;
  bool Started() const { return started_; }
  std::uint32_t Hooks() const { return hooks_; }
  // Registered type name (scene data, logs).
  const std::string& TypeName() const;
  const AliveFlag& Alive() const { return alive_; }

  // --- Timed sequences and delayed calls -----------------------------------------------------
  // Starts a sequence owned by this component; its first step runs before this returns.
  // On an inactive object nothing starts (error line) and the id is invalid.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();
  int RunningSequences() const { return static_cast<int>(sequences_.size()); }
  // Calls `fn` after `seconds` of game time (or real time), unless the component's sequences
  // are stopped first (deactivation stops them too).
  SequenceId Invoke(std::function<void()> fn, double seconds, bool realTime = false);

  // Convenience for component code.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* AddComponent();

private:
  friend class Engine;
  friend class Object;
  friend class Scheduler;
  friend class TypeRegistry;
  friend struct SceneReader;

  Object* object_ = nullptr;
  Engine* engine_ = nullptr;
  const struct TypeInfo* type_ = nullptr;
  AliveFlag alive_ = std::make_shared<bool>(true);
  std::uint32_t hooks_ = 0;
  std::vector<SequenceId> sequences_; // running sequences this component owns
  std::uint32_t slot_[kHookCount] = {};
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool effective_ = false;
  bool destroyQueued_ = false;
};

} // namespace engine
