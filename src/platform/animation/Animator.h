#pragma once
// Plays poses on a humanoid figure (HumanFigure on the same object, added when missing).
//
// Named parameters steer it, as in scene data and game code:
//   bool    "sit"    the seated pose
//   float   "Speed"  walking above 0.1 m/s, standing idle below
//   trigger          set once, read once (ConsumeTrigger), for controllers that need a one-shot
// Unknown names read as false / 0. When the chosen state changes, the figure blends from the
// pose it had to the new one over `blendTime` seconds of game time.
//
// `avatar` (the joint map of the look the figure wears) lays out the figure's joints; setting
// another one re-lays them, so several looks of different build share one figure.
//
// Frame order: the pose is written in the every-frame pass; the IK pass that follows (step 8
// of the frame) finds the animated joints in place and may bend them further; looks follow the
// joints in the late pass.

#include <map>
#include <string>

#include "platform/animation/HumanIk.h"
#include "platform/animation/HumanJoint.h"
#include "platform/animation/Pose.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Transform;
}

namespace animation {

class Avatar;
class HumanFigure;

enum class HumanState { Idle = 0, Walk = 1, Seated = 2 };

class Animator : public engine::Component {
public:
  // The look's joint map; the figure's default proportions while empty.
  engine::Ref<Avatar> avatar;
  // Cross-fade between states (game seconds).
  float blendTime = 0.25f;
  // Playback rate of the poses.
  float speed = 1.0f;

  void OnCreated() override;
  void OnFrame() override;
  // The IK pass: IkPassListener components on this object set goals, then they are applied.
  void OnIk(int layer) override;

  // --- Parameters --------------------------------------------------------------------------
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value);
  float GetFloat(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool GetTrigger(const std::string& name) const;
  // True once for a set trigger, which is then cleared.
  bool ConsumeTrigger(const std::string& name);

  // --- Avatar, state, joints ---------------------------------------------------------------
  // Takes another joint map (null: the default proportions) and re-lays the figure at once.
  void SetAvatar(Avatar* a);
  const Avatar& CurrentAvatar() const;
  HumanState State() const { return state_; }
  static const char* StateName(HumanState s);
  // 0 at a state change, 1 once the blend into the state is over.
  float BlendWeight() const;
  // The pose written last.
  const Pose& CurrentPose() const { return pose_; }
  HumanFigure* Figure() const;
  engine::Transform* Joint(HumanJoint j) const;
  // Evaluates and writes the pose now (the every-frame pass does this on its own).
  void Evaluate(float dt);
  // Inverse-kinematics goals and look-at, applied in the IK pass after the pose.
  HumanIk& Ik() { return ik_; }
  const HumanIk& Ik() const { return ik_; }

  static void Describe(engine::TypeBuilder<Animator>& t);

private:
  struct Param {
    enum class Kind { Bool, Float, Trigger } kind = Kind::Bool;
    bool b = false;
    float f = 0.0f;
  };

  HumanState ChooseState() const;
  Pose StatePose(HumanState s, float t) const;
  void Apply(const Pose& p);

  std::map<std::string, Param> params_;
  engine::Ref<HumanFigure> figure_;
  Avatar* appliedAvatar_ = nullptr;
  bool avatarApplied_ = false;
  HumanState state_ = HumanState::Idle;
  bool hasPose_ = false;
  Pose from_;
  Pose pose_;
  float stateTime_ = 0.0f;
  float blendElapsed_ = 0.0f;
  HumanIk ik_;
};

} // namespace animation
