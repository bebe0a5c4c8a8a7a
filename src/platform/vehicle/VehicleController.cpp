#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/HandlingPreset.h"
#include "platform/vehicle/InputSource.h"
#include "platform/vehicle/PlayerInput.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleWheel.h"
#include "platform/vehicle/WheelRaycaster.h"

namespace vehicle {
namespace {

constexpr float kGravity = 9.81f;
constexpr float kAirDensity = 1.225f;
constexpr float kToKmh = 3.6f;
// Below this speed (m/s) a car with no pedal pressed is held by its brakes.
constexpr float kHoldSpeed = 0.6f;
// A brake pedal held below this forward speed (m/s) engages reverse.
constexpr float kReverseSpeed = 0.8f;
// Drifting: the rear axle slides at least this many degrees, above this speed, for this long.
constexpr float kDriftSlip = 12.0f;
constexpr float kDriftMinSpeed = 20.0f / kToKmh;
constexpr float kDriftOnTime = 0.3f;
constexpr float kDriftOffTime = 0.3f;
// Pedal travel (0..1) below which a pedal or the handbrake counts as released.
constexpr float kPedalDeadZone = 0.05f;
// Power oversteer grows with speed up to its full effect at this speed (m/s).
constexpr float kPowerOversteerSpeed = 8.0f;
// Traction control: at this wheel slip it takes away its most, this share of the engine force
// (times the preset's tractionControl).
constexpr float kTractionFullSlip = 0.5f;
constexpr float kTractionMostCut = 0.7f;
// Holding a car at a standstill: this share of the full brake force, spread over the wheels.
constexpr float kHoldBrakeShare = 0.5f;
// Rolling resistance and engine braking fade in from a standstill up to these speeds (m/s).
constexpr float kRollingFullSpeed = 1.0f;
constexpr float kEngineBrakeFullSpeed = 2.0f;
// The governor eases the engine off over the last (band × top speed + band minimum) m/s.
constexpr float kGovernorBand = 0.04f;
constexpr float kGovernorBandMin = 0.5f;
// Share of the engine force available in reverse.
constexpr float kReverseForceShare = 0.6f;
// Yaw assists act above this speed (m/s). Stability: yaw acceleration (1/s) per unit of
// preset stability and of yaw-rate error.
constexpr float kAssistMinSpeed = 3.0f;
constexpr float kStabilityGain = 8.0f;
// Drift assist: counter-yaw fades in over the last kDriftLimitBand degrees before the preset's
// widest slide, at kCounterYawGain per unit of assist; drive help fades in from kSlideStart
// degrees of slide over kSlideBand degrees, at most kSlideDriveShare of the engine force.
constexpr float kDriftLimitBand = 10.0f;
constexpr float kCounterYawGain = 12.0f;
constexpr float kSlideStart = 8.0f;
constexpr float kSlideBand = 12.0f;
constexpr float kSlideDriveShare = 0.6f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

} // namespace

VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
  Unlist();
  DropVehicle();
}

void VehicleController::Describe(engine::TypeBuilder<VehicleController>& t) {
  t.Field("vehicle", &VehicleController::tuningPath_)
      .Field("wheels", &VehicleController::wheels_)
      .Field("steeringWheel", &VehicleController::steeringWheel_)
      .Field("fuelConsumption", &VehicleController::fuelConsumption_)
      .Field("fuel", &VehicleController::fuel_)
      .Field("engineOn", &VehicleController::engineRunning_)
      .Field("usePlayerInput", &VehicleController::usePlayerInput_);
  t.Method("StartEngine", &VehicleController::StartEngine)
      .Method("StopEngine", &VehicleController::StopEngine)
      .Method("ManualReset", &VehicleController::ManualReset)
      .Method("Repair", &VehicleController::Repair)
      .Method("SetFrontSuspension", &VehicleController::SetFrontSuspension)
      .Method("SetRearSuspension", &VehicleController::SetRearSuspension)
      .Method("SetFrontCamber", &VehicleController::SetFrontCamber)
      .Method("SetRearCamber", &VehicleController::SetRearCamber);
}

// --- Lifecycle --------------------------------------------------------------------------------

void VehicleController::OnCreated() {
  if (!tuningLoaded_) {
    tuning_ = VehicleTuning::Load(tuningPath_);
    tuningLoaded_ = true;
  }
  if (fuel_ < 0 || fuel_ > tuning_.tankCapacity) fuel_ = tuning_.tankCapacity;
  CollectWheels();
  ApplyTuningToBody();
}

const std::vector<VehicleController*>& VehicleController::Enabled(engine::Engine& engine) {
  return engine.Listed<VehicleController>().Items();
}

void VehicleController::OnEnabled() {
  GetEngine().Listed<VehicleController>().Add(*this);
  listed_ = true;
}

void VehicleController::Unlist() {
  if (listed_) GetEngine().Listed<VehicleController>().Remove(*this);
  listed_ = false;
}

void VehicleController::OnDisabled() {
  Unlist();
  // The body leaves the world with its object; the vehicle action goes with it and comes back
  // at the first physics step after the car is shown again.
  if (vehicle_ && actionAdded_ && world_ && physics::PhysicsWorld::Current() == world_) world_->Bullet().removeAction(vehicle_.get());
  actionAdded_ = false;
}

void VehicleController::OnDestroyed() { DropVehicle(); }

void VehicleController::CollectWheels() {
  std::vector<engine::Ref<VehicleWheel>> live;
  for (const auto& w : wheels_)
    if (w) live.push_back(w);
  if (live.empty())
    for (VehicleWheel* w : GetObject().GetComponentsInChildren<VehicleWheel>(true)) live.emplace_back(w);
  wheels_ = std::move(live);
  for (const auto& w : wheels_) w->OnCreated(); // mounts known before anything changes them
}

void VehicleController::ApplyTuningToBody() {
  physics::RigidBody* body = Body();
  if (!body) return;
  body->SetMass(tuning_.mass);
  body->SetCenterOfMass(tuning_.centerOfMass);
  body->SetKeepAwake(true); // the wheels must keep sensing the ground
  body->SetAngularDrag(0.05f);
}

void VehicleController::SetTuning(const VehicleTuning& tuning) {
  tuning_ = tuning;
  tuningLoaded_ = true;
  fuel_ = std::min(fuel_ < 0 ? tuning_.tankCapacity : fuel_, tuning_.tankCapacity);
  if (Created()) ApplyTuningToBody();
  DropVehicle(); // mounts are relative to the centre of mass: build again at the next step
}

physics::RigidBody* VehicleController::Body() const { return GetObject().GetComponent<physics::RigidBody>(); }

bool VehicleController::EnsureVehicle() {
  if (vehicle_) {
    if (!actionAdded_ && world_) {
      world_->Bullet().addAction(vehicle_.get());
      actionAdded_ = true;
    }
    return true;
  }
  physics::RigidBody* body = Body();
  physics::PhysicsWorld* world = physics::PhysicsWorld::Current();
  if (!body || !world || wheels_.empty()) {
    if (!missingLogged_) {
      engine::Log::Error("vehicle " + GetObject().Name() + " needs a rigid body, a physics world and wheels");
      missingLogged_ = true;
    }
    return false;
  }
  if (!body->Bullet()) world->Flush();
  btRigidBody* chassis = body->Bullet();
  if (!chassis) return false;

  world_ = world;
  raycaster_ = std::make_unique<WheelRaycaster>(world->Bullet(), body);
  btRaycastVehicle::btVehicleTuning wheelTuning;
  wheelTuning.m_suspensionStiffness = tuning_.suspensionStiffness;
  wheelTuning.m_suspensionCompression = tuning_.dampingCompression;
  wheelTuning.m_suspensionDamping = tuning_.dampingRelaxation;
  wheelTuning.m_frictionSlip = tuning_.tyreGrip;
  wheelTuning.m_maxSuspensionForce = tuning_.mass * kGravity * 3.0f;
  vehicle_ = std::make_unique<btRaycastVehicle>(wheelTuning, chassis, raycaster_.get());
  vehicle_->setCoordinateSystem(0, 1, 2); // right x, up y, forward z

  // Mounts in the car's own axes; Bullet wants them from the centre of mass.
  const engine::Transform& root = GetTransform();
  const glm::mat4 worldToRoot = root.WorldToLocal();
  mounts_.clear();
  for (const auto& ref : wheels_) {
    VehicleWheel& w = *ref;
    const engine::Transform* parent = w.GetTransform().Parent();
    const glm::vec3 mountWorld = parent ? parent->TransformPoint(w.MountPosition()) : w.MountPosition();
    const glm::vec3 mount = glm::vec3(worldToRoot * glm::vec4(mountWorld, 1.0f));
    mounts_.push_back(mount);
    btWheelInfo& info = vehicle_->addWheel(physics::ToBullet(mount - tuning_.centerOfMass), btVector3(0, -1, 0),
                                           btVector3(-1, 0, 0), w.SuspensionDistance(), w.Radius(), wheelTuning, w.IsFront());
    info.m_rollInfluence = tuning_.rollInfluence;
    info.m_wheelsDampingCompression = tuning_.dampingCompression;
    info.m_wheelsDampingRelaxation = tuning_.dampingRelaxation;
  }
  // Bullet's wheel array is complete: its addresses are stable from here on.
  for (std::size_t i = 0; i < wheels_.size(); ++i) wheels_[i]->Attach(this, &vehicle_->getWheelInfo(static_cast<int>(i)));
  vehicle_->resetSuspension();
  world->Bullet().addAction(vehicle_.get());
  actionAdded_ = true;
  return true;
}

void VehicleController::DropVehicle() {
  if (vehicle_ && actionAdded_ && world_ && physics::PhysicsWorld::Current() == world_) world_->Bullet().removeAction(vehicle_.get());
  actionAdded_ = false;
  for (const auto& w : wheels_)
    if (w) w->Attach(nullptr, nullptr);
  vehicle_.reset();
  raycaster_.reset();
}

// --- Driving ----------------------------------------------------------------------------------

float VehicleController::Speed() const {
  // In the car's own plane: Bullet's vehicle pushes the body up by a step's worth of gravity
  // after the world has moved it, so a car at rest carries a small upward velocity between steps.
  const physics::RigidBody* body = Body();
  if (!body) return 0.0f;
  const glm::vec3 v = body->Velocity();
  const glm::vec3 up = GetTransform().Up();
  return glm::length(v - up * glm::dot(v, up)) * kToKmh;
}

float VehicleController::ForwardSpeed() const {
  const physics::RigidBody* body = Body();
  return body ? glm::dot(body->Velocity(), GetTransform().Forward()) * kToKmh : 0.0f;
}

float VehicleController::SteerLock() const {
  const HandlingPreset& p = VehicleSettings::Preset();
  const float t = Clamp01(std::abs(ForwardSpeed()) / p.steerFalloffSpeed);
  return p.maxSteer * Lerp(1.0f, p.highSpeedSteer, t);
}

float VehicleController::Wheelbase() const { return std::max(0.5f, tuning_.frontAxle - tuning_.rearAxle); }

float VehicleController::DriveForce(float speed, bool backwards, const HandlingPreset& p) const {
  const float top = (backwards ? tuning_.reverseTopSpeed : p.topSpeed) / kToKmh;
  const float force = std::min(tuning_.maxDriveForce * p.power, tuning_.enginePower * p.power / std::max(speed, 1.0f));
  const float governor = Clamp01((top - speed) / (kGovernorBand * top + kGovernorBandMin));
  const float health = 1.0f - tuning_.damagePowerLoss * damage_;
  return force * governor * health * (backwards ? kReverseForceShare : 1.0f);
}

void VehicleController::ReadWheelState() {
  groundedWheels_ = 0;
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    VehicleWheel* w = wheels_[i].Get();
    if (!w || !vehicle_) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
    w->grounded_ = info.m_raycastInfo.m_isInContact;
    w->slip_ = w->grounded_ ? Clamp01(1.0f - info.m_skidInfo) : 0.0f;
    w->suspensionLength_ = info.m_raycastInfo.m_suspensionLength;
    if (w->grounded_) ++groundedWheels_;
  }
}

// One physics step: read the input, work the pedals out, steer, drive and brake each wheel, add
// what Bullet's vehicle leaves out, hold a slide or a line, burn fuel.
void VehicleController::OnPhysicsStep() {
  if (!EnsureVehicle()) return;
  const double dt = engine::Time::FixedDeltaTime();
  const float step = static_cast<float>(dt);
  const HandlingPreset& p = VehicleSettings::Preset();
  physics::RigidBody& body = *Body();
  ReadWheelState();

  const DriveInput in = input_ = ReadInput(dt);
  const engine::Transform& t = GetTransform();
  Motion m;
  m.forward = t.Forward();
  m.up = t.Up();
  m.right = t.Right();
  m.velocity = body.Velocity();
  m.speed = glm::length(m.velocity);
  m.forwardSpeed = glm::dot(m.velocity, m.forward);

  const Pedals pedals = ResolvePedals(in, m.forwardSpeed);
  braking_ = pedals.brake > kPedalDeadZone;
  Steer(in, p, step);
  DriveWheels(in, pedals, m, p, step);
  body.AddForce(Resistance(in, pedals, m, p) + SlopeHold(pedals, p));

  const glm::vec3 rearPoint = t.TransformPoint({0.0f, tuning_.centerOfMass.y, tuning_.rearAxle});
  UpdateDrift(body.PointVelocity(rearPoint), m.forward, m.right, dt);
  AssistYaw(pedals, m, p);

  ConsumeFuel(pedals.drive, m.speed, dt);
}

DriveInput VehicleController::ReadInput(double dt) {
  DriveInput in;
  if (source_) in = source_->Read(*this, dt);
  else if (usePlayerInput_) in = PlayerInput::Instance().Read(*this, dt);
  return in.Clamped();
}

// Reverse engages with the brake held at a standstill, and ends with the throttle. Rolling the
// other way, the pedal that asks for the new direction brakes first.
VehicleController::Pedals VehicleController::ResolvePedals(const DriveInput& in, float forwardSpeed) {
  if (reverse_ && in.throttle > kPedalDeadZone) reverse_ = false;
  if (!reverse_ && in.brake > kPedalDeadZone && in.throttle <= kPedalDeadZone && forwardSpeed < kReverseSpeed)
    reverse_ = true;
  Pedals out;
  if (reverse_) {
    out.drive = -in.brake;
    if (forwardSpeed > kReverseSpeed) { // still rolling forwards: brake first
      out.brake = in.brake;
      out.drive = 0;
    }
  } else {
    if (forwardSpeed < -kReverseSpeed) out.brake = in.throttle; // rolling backwards: the throttle brakes
    else out.drive = in.throttle;
    out.brake = std::max(out.brake, in.brake);
  }
  const bool canDrive = engineRunning_ && !(fuelConsumption_ && fuel_ <= 0);
  if (!canDrive) out.drive = 0;
  out.hold = std::abs(out.drive) < kPedalDeadZone && std::abs(forwardSpeed) < kHoldSpeed && groundedWheels_ > 0;
  return out;
}

// The lock narrows with speed; the wheels follow the input at the preset's rate.
void VehicleController::Steer(const DriveInput& in, const HandlingPreset& p, float step) {
  const float target = in.steer * SteerLock();
  const float maxDelta = p.steerRate * p.maxSteer * step;
  steerAngle_ += std::clamp(target - steerAngle_, -maxDelta, maxDelta);
}

// Engine force split between the axles, brake force, grip and steering of every wheel.
void VehicleController::DriveWheels(const DriveInput& in, const Pedals& pedals, const Motion& m, const HandlingPreset& p,
                                    float step) {
  float rearShare = p.rearDriveShare;
  if (rearShare < 0) rearShare = tuning_.drive == DriveLayout::Rear ? 1.0f : tuning_.drive == DriveLayout::Front ? 0.0f : 0.5f;
  int fronts = 0, rears = 0;
  for (const auto& w : wheels_) (w->IsFront() ? fronts : rears) += 1;
  const float drive = pedals.drive;
  const float force = drive == 0 ? 0.0f : DriveForce(std::abs(m.forwardSpeed), drive < 0, p) * drive;

  const float baseGrip = tuning_.tyreGrip * p.grip;
  const float moving = Clamp01(m.speed / kPowerOversteerSpeed);
  const float wheelCount = static_cast<float>(wheels_.size());
  for (std::size_t i = 0; i < wheels_.size(); ++i) {
    VehicleWheel& w = *wheels_[i];
    const int index = static_cast<int>(i);
    btWheelInfo& info = vehicle_->getWheelInfo(index);
    const bool front = w.IsFront();
    const float onAxle = static_cast<float>(std::max(1, front ? fronts : rears));
    float grip = baseGrip;
    float engine = 0;
    // Brake forces per wheel (newtons).
    float brakeForce = pedals.brake * tuning_.brakeForce * p.brake *
                       (front ? tuning_.frontBrakeShare : 1.0f - tuning_.frontBrakeShare) / onAxle;
    if (front) {
      engine = force * (1.0f - rearShare) / onAxle;
      w.steerAngle_ = steerAngle_;
      vehicle_->setSteeringValue(glm::radians(steerAngle_), index);
    } else {
      engine = force * rearShare / onAxle;
      grip *= p.rearGrip;
      grip *= Lerp(1.0f, p.handbrakeGrip, in.handbrake);
      grip *= 1.0f - p.powerOversteer * std::abs(drive) * moving;
      if (in.handbrake > kPedalDeadZone) {
        brakeForce += in.handbrake * tuning_.handbrakeForce / onAxle;
        engine = 0; // the clutch is in while the handbrake is pulled
      }
      w.steerAngle_ = 0;
      vehicle_->setSteeringValue(0, index);
    }
    if (engine != 0 && p.tractionControl > 0)
      engine *= 1.0f - p.tractionControl * Clamp01(w.slip_ / kTractionFullSlip) * kTractionMostCut;
    if (pedals.hold) brakeForce = std::max(brakeForce, tuning_.brakeForce * kHoldBrakeShare / wheelCount);
    if (brakeForce > 0) engine = 0; // Bullet brakes a wheel only while it is not driven
    vehicle_->applyEngineForce(engine, index);
    // Bullet's brake is the most impulse the rolling contact may take in one step.
    vehicle_->setBrake(brakeForce * step, index);
    info.m_frictionSlip = grip;
  }
}

// What Bullet's vehicle leaves out: air drag, rolling resistance, engine braking, downforce.
glm::vec3 VehicleController::Resistance(const DriveInput& in, const Pedals& pedals, const Motion& m,
                                        const HandlingPreset& p) const {
  const float forwardSpeed = m.forwardSpeed;
  glm::vec3 extra = -0.5f * kAirDensity * tuning_.dragCoefficient * tuning_.frontalArea * m.speed * m.velocity;
  if (groundedWheels_ > 0) {
    const float share = static_cast<float>(groundedWheels_) / static_cast<float>(wheels_.size());
    const float rolling =
        tuning_.rollingResistance * tuning_.mass * kGravity * share * Clamp01(std::abs(forwardSpeed) / kRollingFullSpeed);
    extra -= m.forward * (forwardSpeed >= 0 ? rolling : -rolling);
    if (pedals.drive == 0 && pedals.brake == 0 && in.handbrake == 0) {
      const float engineBrake = tuning_.engineBraking * share * Clamp01(std::abs(forwardSpeed) / kEngineBrakeFullSpeed);
      extra -= m.forward * (forwardSpeed >= 0 ? engineBrake : -engineBrake);
    }
    extra -= m.up * (p.downforce * m.speed * m.speed);
  }
  return extra;
}

// Held at a standstill, the braked tyres carry the slope's pull the way static friction does.
// Bullet's vehicle only stops the car after gravity has moved it a little each step, which
// would let a parked car creep downhill; this keeps it where it is, up to what the tyres grip.
glm::vec3 VehicleController::SlopeHold(const Pedals& pedals, const HandlingPreset& p) const {
  if (!pedals.hold || groundedWheels_ < 3) return glm::vec3(0.0f);
  glm::vec3 normal(0.0f);
  for (int i = 0; i < vehicle_->getNumWheels(); ++i)
    if (vehicle_->getWheelInfo(i).m_raycastInfo.m_isInContact)
      normal += physics::ToGlm(vehicle_->getWheelInfo(i).m_raycastInfo.m_contactNormalWS);
  if (!(glm::length(normal) > 1e-3f)) return glm::vec3(0.0f);
  normal = glm::normalize(normal);
  const glm::vec3 gravity = world_->Gravity();
  const glm::vec3 pull = gravity - normal * glm::dot(gravity, normal);
  const float most = tuning_.tyreGrip * p.grip * std::abs(glm::dot(gravity, normal));
  const float pullLength = glm::length(pull);
  if (!(pullLength > 1e-4f)) return glm::vec3(0.0f);
  return -(pull * (tuning_.mass * std::min(1.0f, most / pullLength)));
}

// The presets' assists on the car's yaw: stability pulls it towards what the steering asks for
// (no more than the tyres could give); the drift assist keeps a slide from spinning and keeps
// the car moving along its path while the player stays on the throttle.
void VehicleController::AssistYaw(const Pedals& pedals, const Motion& m, const HandlingPreset& p) {
  if (groundedWheels_ < 2 || !(m.speed > kAssistMinSpeed)) return;
  physics::RigidBody& body = *Body();
  const float yawRate = glm::dot(body.AngularVelocity(), m.up);
  float wanted = m.forwardSpeed * std::tan(glm::radians(steerAngle_)) / Wheelbase();
  const float limit = tuning_.tyreGrip * p.grip * kGravity / std::max(m.speed, 1.0f);
  wanted = std::clamp(wanted, -limit, limit);
  float yawAccel = -p.stability * kStabilityGain * (yawRate - wanted);
  if (p.driftAssist > 0) {
    // Past the preset's widest slide, the yaw that would spin the car is taken away.
    const float over = Clamp01((std::abs(driftAngle_) - (p.maxDriftAngle - kDriftLimitBand)) / kDriftLimitBand);
    yawAccel -= p.driftAssist * kCounterYawGain * over * yawRate;
    // A sliding tyre passes little drive to the road (Bullet scales it with the slide): the
    // assist keeps the car moving along its path while the player stays on the throttle.
    const float slide = Clamp01((std::abs(driftAngle_) - kSlideStart) / kSlideBand);
    if (slide > 0 && pedals.drive > 0)
      body.AddForce(m.velocity / m.speed *
                    (p.driftAssist * slide * pedals.drive * kSlideDriveShare * DriveForce(m.speed, false, p)));
  }
  if (yawAccel != 0) body.AddTorque(m.up * yawAccel, physics::ForceMode::Acceleration);
}

void VehicleController::UpdateDrift(const glm::vec3& rearVelocity, const glm::vec3& forward, const glm::vec3& right,
                                    double dt) {
  const float along = glm::dot(rearVelocity, forward);
  const float side = glm::dot(rearVelocity, right);
  driftAngle_ = std::abs(along) + std::abs(side) < 0.5f ? 0.0f : glm::degrees(std::atan2(-side, std::abs(along)));
  bool rearDown = false;
  for (const auto& w : wheels_)
    if (!w->IsFront() && w->IsGrounded()) rearDown = true;
  const bool sliding = rearDown && along > kDriftMinSpeed && std::abs(driftAngle_) > kDriftSlip;
  const float step = static_cast<float>(dt);
  if (sliding) {
    driftTime_ += step;
    calmTime_ = 0;
  } else {
    calmTime_ += step;
    if (calmTime_ >= kDriftOffTime) driftTime_ = 0;
  }
  drifting_ = driftTime_ >= kDriftOnTime;
}

void VehicleController::ConsumeFuel(float drive, float speed, double dt) {
  if (!fuelConsumption_ || !engineRunning_) return;
  const float step = static_cast<float>(dt);
  const float used = (tuning_.idleConsumption + tuning_.throttleConsumption * std::abs(drive)) * step +
                     tuning_.distanceConsumption * speed * step / 1000.0f;
  fuel_ = std::max(0.0f, fuel_ - used);
  if (fuel_ <= 0) {
    engineRunning_ = false;
    engine::Log::Debug("vehicle " + GetObject().Name() + " out of fuel: engine stopped");
  }
}

// --- Presentation -----------------------------------------------------------------------------

void VehicleController::OnLateFrame() {
  if (!vehicle_) return;
  const engine::Transform& t = GetTransform();
  const glm::quat carRotation = t.Rotation();
  for (std::size_t i = 0; i < wheels_.size() && i < mounts_.size(); ++i) {
    VehicleWheel* w = wheels_[i].Get();
    if (!w) continue;
    const btWheelInfo& info = vehicle_->getWheelInfo(static_cast<int>(i));
    const glm::vec3 centre = mounts_[i] - glm::vec3(0, info.m_raycastInfo.m_suspensionLength, 0);
    // Negative camber tips the top in: about +z for a right wheel, about -z for a left one.
    const float roll = glm::radians(w->IsRight() ? -w->Camber() : w->Camber());
    const glm::quat local = glm::angleAxis(glm::radians(w->SteerAngle()), glm::vec3(0, 1, 0)) *
                            glm::angleAxis(roll, glm::vec3(0, 0, 1)) *
                            glm::angleAxis(static_cast<float>(info.m_rotation), glm::vec3(1, 0, 0)) * w->restRotation_;
    w->GetTransform().SetPositionAndRotation(t.TransformPoint(centre), carRotation * local);
  }
  if (engine::Object* node = steeringWheel_.Get()) {
    if (!steeringWheelRestKnown_) {
      steeringWheelRest_ = node->GetTransform().LocalRotation();
      steeringWheelRestKnown_ = true;
    }
    const float maxSteer = VehicleSettings::Preset().maxSteer;
    const float share = maxSteer > 0 ? steerAngle_ / maxSteer : 0.0f;
    node->GetTransform().SetLocalRotation(
        steeringWheelRest_ * glm::angleAxis(glm::radians(-share * tuning_.steeringWheelTurn), glm::vec3(0, 0, 1)));
  }
}

void VehicleController::SetSteeringWheel(engine::Object* node) {
  steeringWheel_ = node;
  steeringWheelRestKnown_ = false;
}

// --- Fuel, engine, reset, damage --------------------------------------------------------------

void VehicleController::SetFuelLevel(float litres) { fuel_ = std::clamp(litres, 0.0f, tuning_.tankCapacity); }

void VehicleController::StartEngine() {
  if (fuelConsumption_ && fuel_ <= 0) {
    engine::Log::Debug("vehicle " + GetObject().Name() + " has no fuel: the engine does not start");
    return;
  }
  engineRunning_ = true;
}

void VehicleController::StopEngine() { engineRunning_ = false; }

void VehicleController::ManualReset() {
  physics::RigidBody* body = Body();
  if (!body) return;
  const engine::Transform& t = GetTransform();
  const glm::vec3 position = t.Position();
  glm::vec3 heading = t.Forward();
  heading.y = 0;
  if (glm::length(heading) < 0.1f) { // nose straight up or down: its roof shows the way
    heading = t.Up();
    heading.y = 0;
  }
  const float yaw = glm::length(heading) < 1e-4f ? 0.0f : std::atan2(heading.x, heading.z);
  const glm::quat upright = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
  glm::vec3 at = position + glm::vec3(0, 1, 0);
  if (physics::PhysicsWorld* world = physics::PhysicsWorld::Current()) {
    physics::QueryFilter filter;
    filter.maxDistance = 12;
    filter.ignoreBody = body;
    for (const auto& hit : world->RaycastAll(position + glm::vec3(0, 2.5f, 0), glm::vec3(0, -1, 0), filter)) {
      if (hit.body) continue; // scenery only: not a car lying next to it
      at = glm::vec3(position.x, hit.point.y + 0.3f, position.z);
      break;
    }
  }
  body->Teleport(at, upright);
  body->SetVelocity(glm::vec3(0.0f));
  body->SetAngularVelocity(glm::vec3(0.0f));
  if (vehicle_) vehicle_->resetSuspension();
  steerAngle_ = 0;
  reverse_ = false;
  braking_ = false;
  drifting_ = false;
  driftTime_ = calmTime_ = 0;
}

void VehicleController::AddDamage(float amount) {
  if (amount <= 0) return;
  damage_ = std::min(1.0f, damage_ + amount);
  repaired_ = false;
}

void VehicleController::Repair() {
  if (damage_ <= 0 && repaired_) return;
  damage_ = 0;
  repaired_ = true;
}

void VehicleController::OnCollision(const physics::Collision& collision) {
  const float impulse = glm::length(collision.Impulse());
  if (impulse <= tuning_.damageThreshold) return;
  AddDamage((impulse - tuning_.damageThreshold) / std::max(1.0f, tuning_.fullDamageImpulse - tuning_.damageThreshold));
}

// --- Wheels -----------------------------------------------------------------------------------

std::vector<VehicleWheel*> VehicleController::Wheels() const {
  std::vector<VehicleWheel*> out;
  for (const auto& w : wheels_)
    if (w) out.push_back(w.Get());
  return out;
}

VehicleWheel* VehicleController::FrontRightWheel() const {
  for (const auto& w : wheels_)
    if (w && w->IsFront() && w->IsRight()) return w.Get();
  return nullptr;
}

VehicleWheel* VehicleController::RearRightWheel() const {
  for (const auto& w : wheels_)
    if (w && !w->IsFront() && w->IsRight()) return w.Get();
  return nullptr;
}

void VehicleController::SetFrontSuspension(float distance) {
  for (const auto& w : wheels_)
    if (w && w->IsFront()) w->SetSuspensionDistance(distance);
}

void VehicleController::SetRearSuspension(float distance) {
  for (const auto& w : wheels_)
    if (w && !w->IsFront()) w->SetSuspensionDistance(distance);
}

void VehicleController::SetFrontCamber(float degrees) {
  for (const auto& w : wheels_)
    if (w && w->IsFront()) w->SetCamber(degrees);
}

void VehicleController::SetRearCamber(float degrees) {
  for (const auto& w : wheels_)
    if (w && !w->IsFront()) w->SetCamber(degrees);
}

} // namespace vehicle
