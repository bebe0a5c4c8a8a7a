#pragma once
// The poses a humanoid figure plays, as functions of time (seconds since the pose began):
//   Idle    standing, breathing, a slight sway of the hips and shoulders
//   Walk    a walking cycle; `speed` in metres per second sets the stride rate
//   Seated  sitting on a seat: thighs forward, shins down, hands on the thighs; the figure's
//           origin is the seat surface under the hips
// Every rotation is in the parent joint's frame, so the poses fit any avatar's proportions.

#include "platform/animation/Pose.h"

namespace animation {

class Avatar;

class HumanPoses {
public:
  static Pose Idle(const Avatar& avatar, float t);
  static Pose Walk(const Avatar& avatar, float t, float speed);
  static Pose Seated(const Avatar& avatar, float t);
  // How far the hips stand above the seat in the seated pose (metres).
  static constexpr float kSeatedHipsHeight = 0.10f;
};

} // namespace animation
