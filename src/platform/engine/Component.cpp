/*
 * Connects a component to its engine: enable changes go to the lifecycle code, sequences and
 * delayed calls to the scheduler with this component as owner. That ownership lets
 * StopAllSequences, or hiding the object, cancel them together. SetEnabled and GetTransform need a
 * component already attached to an object.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"

namespace engine {

Transform& Component::GetTransform() const { return object_->GetTransform(); }

const std::string& Component::TypeName() const {
  static const std::string unknown = "Component";
  return type_ ? type_->name : unknown;
}

bool Component::IsDestroyQueued() const { return destroyQueued_ || (object_ && object_->IsDestroyQueued()); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // enabled_ must be updated before this call, because the engine reads it to choose between
  // BringUp and TakeDown.
  engine_->ComponentEnabledChanged(*this);
}

SequenceId Component::StartSequence(Sequence sequence) {
  // Only the object's activity is tested, so a disabled component on an active object can still
  // start sequences.
  if (!object_ || !object_->ActiveInHierarchy()) {
    Log::Error("cannot start a timed sequence on " + TypeName() + " of inactive object " +
               (object_ ? object_->Name() : std::string("?")));
    return {};
  }
  return engine_->GetScheduler().Start(this, std::move(sequence));
}

void Component::StopSequence(SequenceId id) { engine_->GetScheduler().Stop(id); }

void Component::StopAllSequences() {
  if (engine_) engine_->GetScheduler().StopAll(this);
}

SequenceId Component::Invoke(std::function<void()> fn, double seconds, bool realTime) {
  if (!object_ || !object_->ActiveInHierarchy()) {
    Log::Error("cannot schedule a delayed call on " + TypeName() + " of inactive object " +
               (object_ ? object_->Name() : std::string("?")));
    return {};
  }
  return engine_->GetScheduler().After(this, seconds, std::move(fn), realTime);
}

} // namespace engine
