#pragma once
// Start-up input selection: switches the vehicle package to mobile input (on-screen and tilt
// controls) when created. Its Behavior names the drive behaviours by index: the vehicle
// package's DriveBehavior.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"
#include "platform/vehicle/DriveBehavior.h"

class TestingValues : public engine::Component {
public:
  using Behavior = vehicle::DriveBehavior;

  void OnCreated() override;

  static void Describe(engine::TypeBuilder<TestingValues>&) {}
};
