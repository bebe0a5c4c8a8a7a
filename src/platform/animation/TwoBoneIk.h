#pragma once
// Two-bone inverse kinematics in world space: turns the upper and lower joints of a limb (upper
// arm and forearm, thigh and shin) so that the end joint (hand, foot) reaches a goal, with the
// middle joint (elbow, knee) bending towards a pole direction. A goal out of reach stretches
// the limb straight towards it; one too close folds it as far as the bone lengths allow.
// The bone lengths are the distances between the joints as they stand, so any proportions
// and scale work. Only rotations change; the joints' positions follow from them.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace animation {

class TwoBoneIk {
public:
  // `weight` 0 leaves the limb as it was, 1 reaches the goal; between, each joint's rotation is
  // blended from its pose to the reaching one. `pole` is a world direction.
  static void Solve(engine::Transform& upper, engine::Transform& lower, const engine::Transform& end,
                    const glm::vec3& goal, const glm::vec3& pole, float weight);

  // The shortest rotation taking direction `from` to direction `to` (neither need be unit).
  static glm::quat RotationBetween(const glm::vec3& from, const glm::vec3& to);
};

} // namespace animation
