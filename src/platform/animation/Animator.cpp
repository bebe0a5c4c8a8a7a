/*
 * Turns named parameters into a pose and writes it to the figure's joints. Evaluate picks a state,
 * samples its pose, blends from the pose held at the last state change and calls Apply, which sets
 * rotations relative to the avatar's rest layout. OnCreated runs it with zero time and OnFrame
 * with the frame's delta. OnIk then bends the joints that Evaluate has placed, so it relies on
 * running later in the frame.
 */
#include "platform/animation/Animator.h"

#include <algorithm>

#include "platform/animation/Avatar.h"
#include "platform/animation/HumanFigure.h"
#include "platform/animation/HumanPoses.h"
#include "platform/animation/IkPassListener.h"
#include "platform/animation/SteeringLean.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace animation {

namespace {
constexpr float kWalkThreshold = 0.1f; // m/s
} // namespace

void Animator::OnCreated() {
  HumanFigure* f = GetComponent<HumanFigure>();
  if (!f) f = AddComponent<HumanFigure>();
  // The figure must be known before SetAvatar, which otherwise records the avatar but lays out
  // nothing. Evaluating with zero time then gives the figure a pose before its first frame.
  figure_ = f;
  SetAvatar(avatar.Get());
  Evaluate(0.0f);
}

void Animator::OnFrame() { Evaluate(static_cast<float>(engine::Time::DeltaTime())); }

void Animator::OnIk(int layer) {
  // By index: a listener may add components.
  const auto& components = GetObject().Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    engine::Component* c = components[i].get();
    if (auto* listener = dynamic_cast<IkPassListener*>(c); listener && c->IsEffectivelyEnabled()) listener->OnAnimatorIK(layer);
  }
  // Applied after the loop, so goals set by all the listeners count together; it also runs when no
  // listener is present.
  if (HumanFigure* f = figure_.Get()) ik_.Apply(*f);
}

// --- Parameters ------------------------------------------------------------------------------

void Animator::SetBool(const std::string& name, bool value) {
  // An unknown name is created here, and a known one takes on this kind. Bools and triggers share
  // the field b, so setting one name both ways overwrites the same flag.
  Param& p = params_[name];
  p.kind = Param::Kind::Bool;
  p.b = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = params_.find(name);
  // The kind is not tested, so a trigger that is set and not yet consumed also reads as true here.
  return it != params_.end() && it->second.b;
}

void Animator::SetFloat(const std::string& name, float value) {
  Param& p = params_[name];
  p.kind = Param::Kind::Float;
  p.f = value;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() ? it->second.f : 0.0f;
}

void Animator::SetTrigger(const std::string& name) {
  Param& p = params_[name];
  p.kind = Param::Kind::Trigger;
  p.b = true;
}

void Animator::ResetTrigger(const std::string& name) {
  auto it = params_.find(name);
  if (it != params_.end() && it->second.kind == Param::Kind::Trigger) it->second.b = false;
}

bool Animator::GetTrigger(const std::string& name) const {
  auto it = params_.find(name);
  return it != params_.end() && it->second.kind == Param::Kind::Trigger && it->second.b;
}

bool Animator::ConsumeTrigger(const std::string& name) {
  auto it = params_.find(name);
  if (it == params_.end() || it->second.kind != Param::Kind::Trigger || !it->second.b) return false;
  it->second.b = false;
  return true;
}

// --- Avatar and joints ---------------------------------------------------------------------

void Animator::SetAvatar(Avatar* a) {
  avatar = a;
  // Kept for comparison with the public field, which is how Evaluate notices an avatar assigned
  // without this call.
  appliedAvatar_ = a;
  avatarApplied_ = true;
  if (HumanFigure* f = figure_.Get()) {
    f->Rest(a ? *a : Avatar::Default());
    // Laying out the figure disturbs the joints, so the last pose is written again on the new
    // proportions. During OnCreated there is none yet.
    if (hasPose_) Apply(pose_);
  }
}

const Avatar& Animator::CurrentAvatar() const {
  const Avatar* a = avatar.Get();
  return a ? *a : Avatar::Default();
}

HumanFigure* Animator::Figure() const { return figure_.Get(); }

engine::Transform* Animator::Joint(HumanJoint j) const {
  HumanFigure* f = figure_.Get();
  return f ? f->Joint(j) : nullptr;
}

const char* Animator::StateName(HumanState s) {
  switch (s) {
  case HumanState::Idle: return "Idle";
  case HumanState::Walk: return "Walk";
  case HumanState::Seated: return "Seated";
  }
  return "Idle";
}

// With blendTime 0.25 and 0.1 elapsed the weight is 0.4. A zero or negative blendTime gives 1 at
// once and avoids the division.
float Animator::BlendWeight() const { return blendTime > 0.0f ? std::min(1.0f, blendElapsed_ / blendTime) : 1.0f; }

// --- Evaluation ----------------------------------------------------------------------------

HumanState Animator::ChooseState() const {
  // Sitting is tested first, so a seated figure stays seated whatever its Speed. A Speed of
  // exactly 0.1 still counts as idle.
  if (GetBool("sit")) return HumanState::Seated;
  if (GetFloat("Speed") > kWalkThreshold) return HumanState::Walk;
  return HumanState::Idle;
}

Pose Animator::StatePose(HumanState s, float t) const {
  const Avatar& a = CurrentAvatar();
  switch (s) {
  case HumanState::Walk: return HumanPoses::Walk(a, t, GetFloat("Speed"));
  case HumanState::Seated: {
    Pose p = HumanPoses::Seated(a, t);
    SteeringLean::Apply(p, GetFloat(SteeringLean::kParameter));
    return p;
  }
  case HumanState::Idle: break;
  }
  return HumanPoses::Idle(a, t);
}

void Animator::Evaluate(float dt) {
  // An avatar swapped straight into the field (scene data, a copy) is laid out here.
  if (!avatarApplied_ || appliedAvatar_ != avatar.Get()) SetAvatar(avatar.Get());
  // Scaling here affects both clocks below, so speed 2 also halves the cross-fade, from 0.25 to
  // 0.125 seconds, and speed 0 holds a running blend where it is.
  dt *= speed;
  const HumanState want = ChooseState();
  if (!hasPose_) {
    // The first evaluation has no earlier pose to blend from, so the blend is marked as finished
    // and the target is used directly.
    state_ = want;
    blendElapsed_ = blendTime;
  } else if (want != state_) {
    // Starts from the pose last written, even one in the middle of a blend, so a quick change of
    // state does not make the figure jump.
    from_ = pose_;
    state_ = want;
    stateTime_ = 0.0f;
    blendElapsed_ = 0.0f;
  }
  stateTime_ += dt;
  blendElapsed_ += dt;
  const Pose target = StatePose(state_, stateTime_);
  pose_ = hasPose_ ? Pose::Blend(from_, target, BlendWeight()) : target;
  hasPose_ = true;
  Apply(pose_);
}

void Animator::Apply(const Pose& p) {
  HumanFigure* f = figure_.Get();
  // Joints are dereferenced below without a test, so an unbuilt figure has to be turned away here.
  if (!f || !f->Built()) return;
  const Avatar& a = CurrentAvatar();
  // The pose turns a joint relative to its rest rotation, so an identity rotation leaves the joint
  // at rest and one pose can serve avatars of different build.
  for (HumanJoint j : AllJoints()) f->Joint(j)->SetLocalRotation(a.RestRotation(j) * p[j]);
  // The hips alone are moved; the other joints keep the local positions of the layout, and with
  // them the limb lengths.
  f->Joint(HumanJoint::Hips)->SetLocalPosition(a.RestPosition(HumanJoint::Hips) + p.hipsOffset);
}

void Animator::Describe(engine::TypeBuilder<Animator>& t) {
  t.Field("avatar", &Animator::avatar).Field("blendTime", &Animator::blendTime).Field("speed", &Animator::speed);
}

} // namespace animation
