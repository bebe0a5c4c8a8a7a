#pragma once
// One wheel of a car: sits on the wheel's model node (the object the car turns, steers and
// moves up and down with the suspension; wheel meshes and fitted wheel copies go below it).
//
// The node's position when the wheel is created is the wheel's centre with the suspension fully
// out (at its rest length): the suspension is mounted `suspensionDistance` above it. Making the
// suspension longer later lowers the wheel from that mount, so the car stands higher.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

struct btWheelInfo;

namespace engine {
class Object;
class Transform;
} // namespace engine

namespace vehicle {

class VehicleController;

class VehicleWheel : public engine::Component {
public:
  static void Describe(engine::TypeBuilder<VehicleWheel>& t);

  void OnCreated() override;

  // For code that builds a car: sets the wheel up and takes its mount again from the node's
  // current place. Call before the car first drives.
  void Setup(bool front, float radius, float suspensionDistance);

  // --- Settings ------------------------------------------------------------------------------
  bool IsFront() const { return front_; }
  void SetFront(bool front) { front_ = front; }
  // Physics radius (metres); a value below 0.05 becomes 0.05.
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  // Rest length of the suspension (metres).
  float SuspensionDistance() const { return suspensionDistance_; }
  // Degrees; negative tips the wheel's top in towards the car.
  float Camber() const { return camber_; }

  // --- The model node ------------------------------------------------------------------------
  engine::Object& ModelNode() const { return GetObject(); }
  engine::Transform& ModelTransform() const;
  // On the car's right side (the node's local x > 0).
  bool IsRight() const { return mountPosition_.x > 0; }

  // --- State while the car drives ------------------------------------------------------------
  bool IsGrounded() const { return grounded_; }
  // 0 gripping .. 1 sliding fully (how much the tyre lets go).
  float Slip() const { return slip_; }
  // Current suspension length (metres, rest length when off the ground).
  float SuspensionLength() const { return suspensionLength_; }
  float SteerAngle() const { return steerAngle_; }
  // Where the tyre meets the road: the wheel's centre one radius down the car's up.
  glm::vec3 GroundPoint() const;
  // Whether this wheel would leave a skid mark now (sliding on the ground, marks not suppressed).
  bool LeavesSkidMark() const;
  VehicleController* Controller() const { return controller_; }

  // Where the suspension is mounted, in the node's parent's axes (set when created).
  glm::vec3 MountPosition() const { return mountPosition_; }

private:
  friend class VehicleController;

  // The car sets these: suspension and camber come through the car's front and rear setters.
  void SetSuspensionDistance(float distance);
  void SetCamber(float degrees) { camber_ = degrees; }
  void Attach(VehicleController* car, btWheelInfo* info);
  void ApplyToBullet();

  bool front_ = true;
  float radius_ = 0.34f;
  float suspensionDistance_ = 0.2f;
  float camber_ = 0.0f;

  glm::vec3 mountPosition_{0.0f};
  glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool mounted_ = false;
  VehicleController* controller_ = nullptr;
  btWheelInfo* info_ = nullptr;
  bool grounded_ = false;
  float slip_ = 0;
  float suspensionLength_ = 0.2f;
  float steerAngle_ = 0;
};

} // namespace vehicle
