#include <gtest/gtest.h>
#include <cstdio>
#include "platform/physics/RigidBody.h"
#include "platform/vehicle/VehicleWheel.h"
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include "VehicleTestScene.h"
using namespace vehicle_test;
using vehicle::DriveBehavior;
TEST(Probe, Straight) {
  for (float width : {400.f, 3000.f}) {
  Proving p(DriveBehavior::Simulator);
  p.Ground(6000, width);
  p.Car();
  p.Seconds(1);
  p.Drive()->Hold(Throttle());
  for (int i = 0; i < 30; ++i) {
    p.Seconds(0.5);
    auto* v = p.car->Bullet();
    auto f = p.car->GetTransform().Forward();
    std::printf("t %.1f pos %.2f %.2f %.2f fwd %.3f %.3f speed %.1f grounded %d w0 %d eng %.0f %.0f %.0f %.0f skid %.2f %.2f\n", i*0.5, p.Position().x, p.Position().y, p.Position().z, f.x, f.y, p.car->Speed(), p.car->GroundedWheels(),
                v->getWheelInfo(0).m_raycastInfo.m_isInContact, v->getWheelInfo(0).m_engineForce, v->getWheelInfo(1).m_engineForce, v->getWheelInfo(2).m_engineForce, v->getWheelInfo(3).m_engineForce, v->getWheelInfo(2).m_skidInfo, v->getWheelInfo(3).m_skidInfo);
  }
  }
}
