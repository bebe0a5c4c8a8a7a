/*
 * Brings a car to 50 km/h, then holds full throttle with steering for 250 steps and prints how far
 * it slides, for two presets at two steering amounts. It sets no expectations, so the figures are
 * there to be read by a person.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "platform/physics/RigidBody.h"
#include "VehicleTestScene.h"
using namespace vehicle_test;
using vehicle::DriveBehavior;
TEST(Probe, Turn) {
  for (float steer : {1.0f, 0.6f}) for (int b : {2, 4}) {
    Proving p(static_cast<DriveBehavior>(b));
    p.Ground(3000, 3000);
    p.Car();
    p.Seconds(1);
    p.Drive()->Hold(Throttle());
    p.Until([&] { return p.car->Speed() >= 50; }, 20);
    p.Drive()->Hold(Throttle(1, steer));
    int drifting = 0; float maxAngle = 0; float minUp = 1;
    std::printf("%s steer %.1f: ", vehicle::ToString(static_cast<DriveBehavior>(b)), steer);
    for (int i = 0; i < 250; ++i) { p.Steps(1); drifting += p.car->IsDrifting(); maxAngle = std::max(maxAngle, std::abs(p.car->DriftAngle())); minUp = std::min(minUp, p.car->GetTransform().Up().y);
      // Ten samples are printed, one in 25 steps, while the totals take in each step.
      if (i % 25 == 0) std::printf("[%.0f %.0f %d] ", p.car->Speed(), p.car->DriftAngle(), p.car->IsDrifting()); }
    std::printf("\n   drifting %d/250  max slip %.1f  speed %.1f  min up %.2f\n", drifting, maxAngle, p.car->Speed(), minUp);
  }
}
