#pragma once
// Start-up input selection: switches the vehicle package to mobile input (on-screen and tilt
// controls) when created. Its Behavior enum names the drive behaviours by index.

#include "platform/engine/Component.h"
#include "platform/engine/TypeBuilder.h"

class TestingValues : public engine::Component {
public:
  enum Behavior { Simulator = 0, Racing = 1, Drift = 2, SemiArcade = 3, Fun = 4 };

  void OnCreated() override;

  static void Describe(engine::TypeBuilder<TestingValues>&) {}
};
