// Tyre smoke: a puff grows, rises and fades over its lifetime and is then gone; the pool takes
// the oldest puff when full; a sliding car smokes unless particle effects are switched off.

#include <gtest/gtest.h>

#include "platform/effects/TyreSmoke.h"
#include "platform/engine/Transform.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/VehicleTestScene.h"

namespace effects {
namespace {

using vehicle_test::Proving;

TEST(TyreSmoke, APuffGrowsRisesFadesAndGoes) {
  testsupport::PlatformEngine h;
  auto* smoke = h->CreateObject("TyreSmoke")->AddComponent<TyreSmoke>();
  h.Step();
  smoke->Emit({1, 0.2f, 2});
  ASSERT_EQ(smoke->LivePuffs(), 1);
  engine::Object* puff = h->Find("Puff");
  ASSERT_NE(puff, nullptr);
  auto* r = puff->GetComponent<render::MeshRenderer>();
  EXPECT_FLOAT_EQ(r->color.a, smoke->color.a);
  h.RunFor(smoke->lifetime * 0.5);
  EXPECT_GT(puff->GetTransform().Position().y, 0.2f + smoke->riseSpeed * smoke->lifetime * 0.4f);
  EXPECT_GT(puff->GetTransform().LocalScale().x, smoke->startSize);
  EXPECT_LT(r->color.a, smoke->color.a * 0.6f);
  EXPECT_GT(r->color.a, 0.0f);
  h.RunFor(smoke->lifetime * 0.6);
  EXPECT_EQ(smoke->LivePuffs(), 0);
  EXPECT_FALSE(puff->ActiveSelf());
}

TEST(TyreSmoke, AFullPoolTakesTheOldestPuff) {
  testsupport::PlatformEngine h;
  auto* smoke = h->CreateObject("TyreSmoke")->AddComponent<TyreSmoke>();
  smoke->maxPuffs = 3;
  h.Step();
  for (int i = 0; i < 3; ++i) {
    smoke->Emit({static_cast<float>(i), 0, 0});
    h.Step();
  }
  smoke->Emit({9, 0, 0}); // the first one, the oldest, moves here
  EXPECT_EQ(smoke->LivePuffs(), 3);
  EXPECT_EQ(smoke->GetTransform().Children().size(), 3u);
  EXPECT_FLOAT_EQ(smoke->GetTransform().Children()[0]->Position().x, 9.0f);
}

// A power slide in the drift handling.
int PuffsOfAPowerSlide(bool suppressed) {
  Proving p(vehicle::DriveBehavior::Drift);
  vehicle::VehicleSettings::SetParticlesSuppressed(suppressed);
  auto* smoke = p.run->CreateObject("TyreSmoke")->AddComponent<TyreSmoke>();
  p.Ground(1000, 1000);
  p.Car();
  p.IntoPowerSlide();
  int most = 0;
  for (int i = 0; i < 150; ++i) {
    p.Steps(1);
    most = std::max(most, smoke->LivePuffs());
  }
  return most;
}

TEST(TyreSmoke, ASlidingCarSmokesUnlessParticlesAreSwitchedOff) {
  EXPECT_GT(PuffsOfAPowerSlide(false), 5);
  EXPECT_EQ(PuffsOfAPowerSlide(true), 0);
}

} // namespace
} // namespace effects
