#pragma once
// A component on an animated figure's object that sets the figure's inverse-kinematics goals:
// the animator calls it in its IK pass (frame step 8), after the pose is written and before
// the goals are applied.

namespace animation {

class IkPassListener {
public:
  virtual ~IkPassListener() = default;
  virtual void OnAnimatorIK(int layer) = 0;
};

} // namespace animation
