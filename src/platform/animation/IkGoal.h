#pragma once
// The four limb ends inverse kinematics can pin, numbered as the animator's interface does.

namespace animation {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

inline constexpr int kIkGoalCount = 4;

} // namespace animation
