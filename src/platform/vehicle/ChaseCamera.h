#pragma once
// The chase camera: moves its own object behind and above a target (the player's car) and
// points it at the car, easing into place. The renderer's camera may sit on the same object or
// below it. Follow distance and height are set per car by the game.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"

namespace engine {
class Object;
}

namespace vehicle {

class ChaseCamera : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<ChaseCamera>& t);

  void OnLateFrame() override;

  engine::Object* Target() const { return target_.Get(); }
  // Follows `target`; the next frame jumps straight to the place behind it.
  void SetTarget(engine::Object* target);
  // Metres behind the target (along its heading on the ground) and above it.
  float Distance() const { return distance_; }
  void SetDistance(float metres) { distance_ = metres; }
  float Height() const { return height_; }
  void SetHeight(float metres) { height_ = metres; }
  // Puts the camera in place now, without easing.
  void Snap();

private:
  void Place(float positionBlend, float headingBlend);

  engine::Ref<engine::Object> target_;
  float distance_ = 6.0f;
  float height_ = 2.2f;
  float lookHeight_ = 1.0f;     // the point looked at, above the target's origin
  float positionDamping_ = 8.0f; // per second: how quickly the camera catches up
  float headingDamping_ = 4.0f;  // per second: how quickly it swings round behind the car

  float yaw_ = 0; // heading the camera sits behind (radians)
  bool snapped_ = false;
};

} // namespace vehicle
