#pragma once
// The vehicle controller: one component on every drivable car, built on Bullet's raycast
// vehicle with a wheel raycaster that ignores trigger volumes and the car itself
// (WheelRaycaster).
//
// The car's object carries a RigidBody and a solid collider (the body); its wheels are
// VehicleWheel components on child nodes (listed in `wheels`, or found below the car in
// hierarchy order when the list is empty). Every physics step, before the world steps, the
// controller reads its input source, steers (speed-sensitive), drives (engine force limited by
// grip and power, governed at the preset's top speed), brakes, holds the car at a standstill so
// it neither creeps down slopes nor shakes, and adds air drag, rolling resistance and downforce,
// which Bullet's vehicle lacks. It burns fuel, takes damage from hard collisions, and tells
// whether the car is on the ground and drifting. Late in every frame it places the wheel model
// nodes and turns the steering-wheel node.
//
// Pedals: the brake slows the car; held at a standstill it engages reverse, and then it drives
// backwards; the throttle brakes a car rolling backwards and drives it forwards from rest.
//
// Handling comes from the car's own numbers (VehicleTuning, `vehicle` = a resource path) and the
// package-wide preset of the current drive behaviour (VehicleSettings).

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/vehicle/DriveInput.h"
#include "platform/vehicle/VehicleTuning.h"

class btRaycastVehicle;

namespace engine {
class Object;
}
namespace physics {
class Collision;
class PhysicsWorld;
class RigidBody;
} // namespace physics

namespace vehicle {

class InputSource;
class WheelRaycaster;
class VehicleWheel;
struct HandlingPreset;

class VehicleController : public engine::Component {
public:
  VehicleController();
  ~VehicleController() override;

  static void Describe(engine::TypeBuilder<VehicleController>& t);

  // Every car of `engine` that is shown and enabled now, for what follows the cars without
  // searching the scene (instruments, skid marks, smoke).
  static const std::vector<VehicleController*>& Enabled(engine::Engine& engine);

  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;
  void OnCollision(const physics::Collision& collision) override;
  void OnDestroyed() override;

  // --- The car's numbers ---------------------------------------------------------------------
  const VehicleTuning& Tuning() const { return tuning_; }
  // Replaces the numbers (mass and centre of mass go to the body; the vehicle is rebuilt).
  void SetTuning(const VehicleTuning& tuning);
  const std::string& TuningPath() const { return tuningPath_; }

  // --- Input ---------------------------------------------------------------------------------
  // Null: the player's devices (PlayerInput) when `usePlayerInput`, else no input at all.
  void SetInputSource(std::shared_ptr<InputSource> source) { source_ = std::move(source); }
  InputSource* GetInputSource() const { return source_.get(); }
  bool UsesPlayerInput() const { return usePlayerInput_; }
  void SetUsePlayerInput(bool use) { usePlayerInput_ = use; }
  // The input of the last physics step, after clamping.
  const DriveInput& LastInput() const { return input_; }

  // --- Motion --------------------------------------------------------------------------------
  // km/h, never negative.
  float Speed() const;
  // km/h along the car's heading (negative while rolling backwards).
  float ForwardSpeed() const;
  // Sustained side slip of the rear wheels.
  bool IsDrifting() const { return drifting_; }
  // Slip angle at the rear axle (degrees, signed: positive when the rear slides to the left).
  float DriftAngle() const { return driftAngle_; }
  // At least one wheel touches the ground.
  bool IsGrounded() const { return groundedWheels_ > 0; }
  int GroundedWheels() const { return groundedWheels_; }
  bool IsReversing() const { return reverse_; }
  // The brakes were applied in the last physics step (the brake pedal while rolling forwards,
  // the throttle while rolling backwards): what the brake lights show.
  bool IsBraking() const { return braking_; }
  // Current angle of the steered wheels and the lock allowed at the current speed (degrees).
  float SteerAngle() const { return steerAngle_; }
  float SteerLock() const;
  // Front to rear axle (metres).
  float Wheelbase() const;

  // --- Fuel and engine -----------------------------------------------------------------------
  float FuelLevel() const { return fuel_; }
  void SetFuelLevel(float litres);
  float TankCapacity() const { return tuning_.tankCapacity; }
  bool FuelConsumption() const { return fuelConsumption_; }
  void SetFuelConsumption(bool on) { fuelConsumption_ = on; }
  // The engine drives only while running; it stops by itself when the tank runs dry (with
  // consumption on) and will not start again until there is fuel.
  void StartEngine();
  void StopEngine();
  bool EngineRunning() const { return engineRunning_; }

  // Upright, same heading, a little above the ground where it stands, all motion stopped.
  void ManualReset();

  // --- Damage --------------------------------------------------------------------------------
  // 0 (as new) .. 1 (wrecked); hard collisions add to it.
  float Damage() const { return damage_; }
  void AddDamage(float amount);
  // True while the car carries no damage (as new, or repaired since the last hit).
  bool Repaired() const { return repaired_; }
  // Removes all damage now; nothing when there is none.
  void Repair();

  // --- Wheels --------------------------------------------------------------------------------
  // In the controller's order.
  std::vector<VehicleWheel*> Wheels() const;
  VehicleWheel* FrontRightWheel() const;
  VehicleWheel* RearRightWheel() const;
  // Both front wheels; a distance of 0 or less becomes 0.05.
  void SetFrontSuspension(float distance);
  // Every rear wheel (extra rear axles included); 0 or less becomes 0.05.
  void SetRearSuspension(float distance);
  void SetFrontCamber(float degrees);
  void SetRearCamber(float degrees);

  // The steering wheel in the cabin, turned about its local z axis with the steering.
  engine::Object* SteeringWheel() const { return steeringWheel_.Get(); }
  void SetSteeringWheel(engine::Object* node);

  // --- Lower level ---------------------------------------------------------------------------
  physics::RigidBody* Body() const;
  btRaycastVehicle* Bullet() const { return vehicle_.get(); }

private:
  void CollectWheels();
  void ApplyTuningToBody();
  bool EnsureVehicle();
  void DropVehicle();
  void ReadWheelState();
  float DriveForce(float speed, bool backwards, const HandlingPreset& p) const;

  // The stages of one physics step (OnPhysicsStep), in order.
  struct Motion {
    glm::vec3 forward{0.0f}, up{0.0f}, right{0.0f}, velocity{0.0f};
    float speed = 0, forwardSpeed = 0;
  };
  struct Pedals {
    float drive = 0; // engine: -1 full reverse .. 1 full forward
    float brake = 0; // 0..1
    bool hold = false; // no drive and nearly standing: the brakes hold the car
  };
  DriveInput ReadInput(double dt);
  Pedals ResolvePedals(const DriveInput& in, float forwardSpeed);
  void Steer(const DriveInput& in, const HandlingPreset& p, float step);
  void DriveWheels(const DriveInput& in, const Pedals& pedals, const Motion& m, const HandlingPreset& p, float step);
  glm::vec3 Resistance(const DriveInput& in, const Pedals& pedals, const Motion& m, const HandlingPreset& p) const;
  glm::vec3 SlopeHold(const Pedals& pedals, const HandlingPreset& p) const;
  void AssistYaw(const Pedals& pedals, const Motion& m, const HandlingPreset& p);
  void ConsumeFuel(float drive, float speed, double dt);
  void UpdateDrift(const glm::vec3& rearVelocity, const glm::vec3& forward, const glm::vec3& right, double dt);

  // Scene fields.
  std::string tuningPath_ = "vehicles/Saloon";
  std::vector<engine::Ref<VehicleWheel>> wheels_;
  engine::Ref<engine::Object> steeringWheel_;
  bool fuelConsumption_ = true;
  float fuel_ = -1; // < 0: a full tank
  bool engineRunning_ = true;
  bool usePlayerInput_ = true;

  VehicleTuning tuning_;
  bool tuningLoaded_ = false;
  std::shared_ptr<InputSource> source_;
  DriveInput input_;

  // Bullet.
  physics::PhysicsWorld* world_ = nullptr;
  std::unique_ptr<WheelRaycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
  bool actionAdded_ = false;
  std::vector<glm::vec3> mounts_; // suspension mounts in the car's own axes
  bool missingLogged_ = false;

  // Driving state.
  float steerAngle_ = 0;
  bool reverse_ = false;
  bool braking_ = false;
  int groundedWheels_ = 0;
  bool drifting_ = false;
  float driftAngle_ = 0;
  float driftTime_ = 0;
  float calmTime_ = 0;
  float damage_ = 0;
  bool repaired_ = true;
  glm::quat steeringWheelRest_{1.0f, 0.0f, 0.0f, 0.0f};
  bool steeringWheelRestKnown_ = false;

  void Unlist();
  bool listed_ = false; // in the engine's list of enabled cars
};

} // namespace vehicle
